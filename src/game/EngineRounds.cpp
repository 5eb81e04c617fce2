// Rounds, the new game, the level and the exit gate.
#include "game/Engine.h"

#include <algorithm>

#include "game/TileSlots.h"
#include "game/Walls.h"

namespace zarn {

namespace {

bool startsOneColumnRight(std::int32_t level) {
  return level == 4 || level == 7 || level == 8 || level == 10;
}

} // namespace

void Engine::closeGate() {
  state_.ExitX = -board_.RealCell;
  state_.ExitY = -2 * board_.RealCell;
}

void Engine::stopExit() {
  // An exit cut short by a command gives no further bonus and no level advance.
  ports_.clocks.setExitClock(false);
  state_.ExitCountdown = -1;
}

void Engine::freshRound() {
  drawBackdrop();
  startRound();
  drawSnake(0);
}

void Engine::drawBackdrop() {
  const std::int32_t last = board_.FieldSize - 1;
  for (std::int32_t r = 0; r <= last; ++r) {
    for (std::int32_t c = 0; c <= last; ++c) {
      // Only the tile that ends up visible: corners over edges over floor.
      int tile = (c == 0 || c == last) ? tiles::VerticalEdge : tiles::Floor;
      if (r == 0 || r == last) {
        tile = tiles::HorizontalEdge;
      }
      if (c == 0 && r == 0) {
        tile = tiles::BottomRightCorner;
      }
      if (c == 0 && r == last) {
        tile = tiles::TopRightCorner;
      }
      if (c == last && r == 0) {
        tile = tiles::BottomLeftCorner;
      }
      if (c == last && r == last) {
        tile = tiles::TopLeftCorner;
      }
      ports_.field.drawTile(tile, cellAt(c, r));
    }
  }
}

void Engine::resetSnake() {
  GameState& s = state_;
  s.TailIdx = 2;
  ensureRoom(4);
  const std::int32_t p = board_.FieldSize;
  const std::int32_t column = p / 2 + (startsOneColumnRight(s.Level) ? 1 : 0);
  for (std::size_t i = 0; i < 3; ++i) {
    s.Body[i] = cellAt(column, p - 4 + static_cast<std::int32_t>(i));
    s.Shape[i] = Segment::Up;
  }
  s.Body[3] = s.Body[2];
  s.Shape[3] = Segment::Up;
  s.Heading = Direction::Up;
  s.PrevHeading = Segment::Up;
  s.GrowPending = 0;
}

void Engine::startRound() {
  GameState& s = state_;
  s.ScoreSlope = -0.09;
  s.ScoreBase = 10 - 50 * s.ScoreSlope;
  s.TickCount = 0;
  s.ExitCountdown = -1;
  s.Paused = true;
  resetSnake();
  ports_.panel.setCaption(Label::Length, "3");

  ++roundNumber_;
  if (seed_) {
    random_.seed(*seed_, roundNumber_);
  } else {
    random_.seed(ports_.clocks.clockSeed());
  }

  s.Foods.clear();
  buildWalls();
  drawWalls();
  drawExitGate();
  // The first food is placed while the last round's items still hold their
  // cells, so it avoids those too.
  placeItem(Item::Long);
  s.NextFoodTick = 3 * board_.FieldSize;

  s.DeathOn = s.LifeOn = s.ShotOn = s.DrugOn = false;
  s.DeathPos = s.LifePos = s.ShotPos = s.DrugPos = Position{0, 0};
  s.NextDeathTick = random(30);
  s.NextLifeTick = random(10);
  s.NextShotTick = 10 + random(30);
  s.NextDrugTick = random(30);

  s.KeyForLeft = Steering::Left;
  s.KeyForUp = Steering::Up;
  s.KeyForRight = Steering::Right;
  s.KeyForDown = Steering::Down;
}

void Engine::buildWalls() {
  WallLayout layout = buildWallLayout(state_.Level, board_.FieldSize, board_.RealCell);
  state_.Walls = std::move(layout.records);
  wallsUsed_ = layout.used;
}

void Engine::drawWalls() {
  // All records, the parked ones too: they paint the bottom-right border cell
  // with the horizontal piece.
  for (const Wall& wall : state_.Walls) {
    ports_.field.drawTile(wallTile(wall.Kind), wall.at);
  }
}

void Engine::chooseLevel(std::int32_t level) {
  endGameByCommand();
  GameState& s = state_;
  s.Level = std::clamp(level, MinLevel, MaxLevel);
  ports_.panel.markLevel(s.Level);
  closeGate();
  freshRound();
  showLevel();
}

void Engine::newGame() {
  GameState& s = state_;
  ports_.clocks.setGameClock(false);
  s.Paused = true;
  stopExit();
  endGame(false);
  closeGate();
  s.FameEntryPending = false;
  s.Level = 0;
  freshRound();
  s.Score = 0.0;
  ports_.panel.setCaption(Label::Score, "0");
  s.Lives = StartLives;
  ports_.panel.setCaption(Label::Lives, "x " + std::to_string(StartLives));
  s.FoodsEaten = 0;
  ports_.panel.setCaption(Label::Meals, "x 0");
  ports_.panel.setCaption(Label::Length, "3");
  // The new game puts the word first, unlike every other level caption.
  ports_.windows.showLevel(0, true);
  ports_.panel.markLevel(0);
}

void Engine::drawExitGate() {
  GameState& s = state_;
  // Keep the gate off the columns next to the side borders, so both of its
  // cells can be entered.
  if (s.ExitX == board_.RealCell) {
    s.ExitX += board_.RealCell;
  }
  if (s.ExitX == cell(board_.FieldSize - 2)) {
    s.ExitX -= board_.RealCell;
  }
  ports_.field.drawTile(tiles::GateLeft, {s.ExitX, s.ExitY});
  ports_.field.drawTile(tiles::GateRight, {s.ExitX + board_.RealCell, s.ExitY});
}

void Engine::checkExit() {
  GameState& s = state_;
  const Position head = s.Body[0];
  const Position left{s.ExitX, s.ExitY};
  const Position right{s.ExitX + board_.RealCell, s.ExitY};
  if (head != left && head != right) {
    return;
  }
  ports_.clocks.setGameClock(false);
  ports_.clocks.setExitClock(true);
  s.ExitCountdown = s.TailIdx;
  ports_.windows.startAnimation();
  if (std::string error;
      !ports_.sound.openBackground(Cue::BSmex, ports_.switches.allSounds, error)) {
    // Like any failed handler, the tick ends here once the player has been told.
    ports_.windows.showError(error);
    tickAborted_ = true;
    return;
  }
  ports_.field.drawTile(tiles::GateLeft, left);
  ports_.field.drawTile(tiles::GateRight, right);
}

void Engine::exitClockTick() {
  GameState& s = state_;
  if (s.ExitCountdown < 0) {
    // No exit in progress: a stray tick must not move the snake of a new round.
    ports_.clocks.setExitClock(false);
    return;
  }
  s.ExitCountdown -= 1;
  s.Score += 0.3 * s.Level;
  showScore();
  moveSnake();
  // The segments that have entered the gate are no longer drawn, so the snake
  // seems to slide into it.
  drawSnake(s.TailIdx - s.ExitCountdown + 2);
  if (s.ExitCountdown != -1) {
    return;
  }
  ports_.clocks.setExitClock(false);
  ports_.field.drawTile(tiles::Floor, {s.ExitX, s.ExitY});
  ports_.field.drawTile(tiles::Floor, {s.ExitX + board_.RealCell, s.ExitY});
  closeGate();
  s.Level += 1;
  if (s.Level > MaxLevel) {
    s.Level = MinLevel;
  }
  showLevel();
  ports_.panel.markLevel(s.Level);
  freshRound();
}

} // namespace zarn
