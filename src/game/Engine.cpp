#include "game/Engine.h"
#include "game/TileSlots.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zarn {

namespace {} // namespace

std::int64_t roundScore(double value) {
  // nearbyint follows the current rounding mode, which is round-half-even
  // unless someone changed it; the rules want exactly that.
  const double rounded = std::nearbyint(value);
  constexpr auto lo = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  constexpr auto hi = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int64_t>(std::clamp(rounded, lo, hi));
}

Engine::Engine(GamePorts ports, Board board, std::optional<std::uint32_t> seed)
    : ports_(ports), seed_(seed) {
  setBoard(board);
  // A usable snake from the first moment, even if the board is never built.
  resetSnake();
  closeGate();
}

void Engine::setBoard(Board board) {
  board.PoleSquatre = std::clamp(board.PoleSquatre, 1, MaxPoleSquatre);
  board.RealCell = std::max(board.RealCell, 1);
  board_ = board;
}

void Engine::PrepareStart() {
  closeGate();
  state_.FameEntryPending = false;
}

void Engine::PrepareBoard() {
  freshRound();
  state_.Score = 0.0;
  ports_.panel.setCaption(Label::LScore, "0");
  state_.ExitLength = 2 * board_.PoleSquatre;
}

double Engine::FoodPoints() const {
  return state_.ScoreBase + state_.ScoreSlope * speed_;
}

void Engine::ensureRoom(std::size_t entries) {
  if (state_.Body.size() < entries) {
    state_.Body.resize(entries);
    state_.Shape.resize(entries);
  }
}

void Engine::showScore() {
  ports_.panel.setCaption(Label::LScore, std::to_string(roundScore(state_.Score)));
}

void Engine::showLevel() {
  ports_.panel.setCaption(Label::Llev, std::to_string(state_.Level) + " " + state_.LevelWord);
}

void Engine::Timer1Timer() {
  GameState& s = state_;
  s.TickCount += 1;
  MoveSnake();
  DrawSnake(0);
  s.KeyOpen = true;

  if (s.TickCount == s.NextFoodTick) {
    s.NextFoodTick += 3 * board_.PoleSquatre;
    PlaceItem(Item::Long);
    PlaceItem(Item::Long);
  }
  itemSchedule();

  EatFood();
  TakeLife();
  TakeShot();
  TakeDrug();
  CheckCollisions();
  tickAborted_ = false;
  CheckExit();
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
  ports_.panel.setCaption(Label::LabLon, std::to_string(s.TailIdx + 1));
}

void Engine::drugStep() {
  GameState& s = state_;
  if (s.DrugTicks > 0) {
    s.DrugTicks -= 1;
  }
  if (s.DrugTicks == 0) {
    s.KeyForLeft = VkLeft;
    s.KeyForRight = VkRight;
    s.KeyForDown = VkDown;
    s.KeyForUp = VkUp;
  }
}

void Engine::MoveSnake() {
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

void Engine::DrawSnake(std::int32_t fromIdx) {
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

void Engine::FormKeyDown(std::uint16_t key) {
  GameState& s = state_;
  if (s.Paused && !ports_.clocks.exitClock()) {
    ports_.clocks.setGameClock(true);
    s.Paused = false;
  }
  if (!s.KeyOpen) {
    return;
  }
  // Each test sees Heading as the tests before it left it; the four codes
  // differ, so at most one of them turns the snake.
  if (key == s.KeyForUp && (s.Heading == Direction::Left || s.Heading == Direction::Right)) {
    s.PrevHeading = s.Heading == Direction::Left ? Segment::TopRight : Segment::TopLeft;
    s.Heading = Direction::Up;
  }
  if (key == s.KeyForDown && (s.Heading == Direction::Left || s.Heading == Direction::Right)) {
    s.PrevHeading = s.Heading == Direction::Left ? Segment::BottomRight : Segment::BottomLeft;
    s.Heading = Direction::Down;
  }
  if (key == s.KeyForLeft && (s.Heading == Direction::Up || s.Heading == Direction::Down)) {
    s.PrevHeading = s.Heading == Direction::Up ? Segment::BottomLeft : Segment::TopLeft;
    s.Heading = Direction::Left;
  }
  if (key == s.KeyForRight && (s.Heading == Direction::Up || s.Heading == Direction::Down)) {
    s.PrevHeading = s.Heading == Direction::Up ? Segment::BottomRight : Segment::TopRight;
    s.Heading = Direction::Right;
  }
  // Even a key that did not steer uses up this tick's turn.
  s.KeyOpen = false;
}

void Engine::N10Click() {
  if (ports_.clocks.exitClock()) {
    return;
  }
  const bool run = !ports_.clocks.gameClock();
  ports_.clocks.setGameClock(run);
  state_.Paused = !run;
}

} // namespace zarn
