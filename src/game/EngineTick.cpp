// The game clock's tick: the step, the snake's move and drawing, growth.
#include "game/Engine.h"

#include "game/TileSlots.h"

namespace zarn {

void Engine::gameClockTick() {
  GameState& s = state_;
  s.TickCount += 1;
  moveSnake();
  drawSnake(0);
  s.KeyOpen = true;

  if (s.TickCount == s.NextFoodTick) {
    s.NextFoodTick += 3 * board_.FieldSize;
    placeItem(Item::Long);
    placeItem(Item::Long);
  }
  itemSchedule();

  eatFood();
  takeLife();
  takeShot();
  takeDrug();
  checkCollisions();
  tickAborted_ = false;
  checkExit();
  if (tickAborted_) {
    return;
  }
  growStep();
  drugStep();
}

void Engine::growStep() {
  GameState& s = state_;
  if (s.GrowPending == 0) {
    return;
  }
  if (ports_.switches.stepSound) {
    ports_.sound.play(Cue::Step);
  }
  if (s.GrowPending < 0) {
    if (s.TailIdx <= 2) {
      // The snake never gets shorter than three segments.
      s.GrowPending = 0;
      return;
    }
    ports_.field.drawTile(tiles::Floor, s.Body[static_cast<std::size_t>(s.TailIdx)]);
  }
  const std::int32_t step = s.GrowPending > 0 ? 1 : -1;
  s.TailIdx += step;
  s.GrowPending -= step;
  ensureRoom(static_cast<std::size_t>(s.TailIdx) + 2);
  ports_.panel.setCaption(Label::Length, std::to_string(s.TailIdx + 1));
}

void Engine::moveSnake() {
  GameState& s = state_;
  const auto t = static_cast<std::size_t>(s.TailIdx);
  ensureRoom(t + 2);
  for (std::size_t i = t + 1; i > 0; --i) {
    s.Body[i] = s.Body[i - 1];
  }
  Position& head = s.Body[0];
  switch (s.Heading) {
  case Direction::Up:
    head.y -= board_.RealCell;
    break;
  case Direction::Down:
    head.y += board_.RealCell;
    break;
  case Direction::Left:
    head.x -= board_.RealCell;
    break;
  default:
    head.x += board_.RealCell;
    break;
  }
  // The tail keeps travelling its way and turns only where it passes a corner;
  // both tests read the codes from before this step.
  const Segment beforeTail = s.Shape[t - 1];
  const Segment twoBeforeTail = s.Shape[t - 2];
  if (isCorner(beforeTail)) {
    s.Shape[t] = twoBeforeTail;
  }
  s.Shape[t + 1] = twoBeforeTail;
  for (std::size_t j = t - 2; j >= 1; --j) {
    s.Shape[j + 1] = s.Shape[j];
  }
  s.Shape[1] = s.PrevHeading;
  s.Shape[0] = straight(s.Heading);
  s.PrevHeading = straight(s.Heading);
}

void Engine::drawSnake(std::int32_t fromIdx) {
  const GameState& s = state_;
  const std::int32_t t = s.TailIdx;
  const auto at = [&s](std::int32_t i) { return s.Body[static_cast<std::size_t>(i)]; };
  const auto shape = [&s](std::int32_t i) { return s.Shape[static_cast<std::size_t>(i)]; };
  ports_.field.drawTile(tiles::Floor, at(t + 1));
  if (!isCorner(shape(t))) {
    ports_.field.drawTile(tiles::TailBase + code(shape(t)), at(t));
  }
  for (std::int32_t i = t - 1; i > fromIdx; --i) {
    const Segment segment = shape(i);
    ports_.field.drawTile(
        isCorner(segment) ? tiles::corner(segment) : tiles::BodyBase + code(segment), at(i));
  }
  // The head comes last so it covers whatever lies on its cell.
  if (fromIdx == 0) {
    ports_.field.drawTile(tiles::HeadBase + code(shape(0)), at(0));
  }
}

} // namespace zarn
