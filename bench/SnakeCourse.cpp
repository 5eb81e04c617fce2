/*
 * Turns a board's measures into a closed loop over its inner cells and keeps a snake on it by key
 * presses. nextStep alone defines the loop; steer looks up the head's cell there and gives a key
 * only where the heading must change. laySnake puts down three segments and grows them with real
 * ticks under steer. The course keeps no place of its own, so callers ask steer before every tick.
 */
#include "bench/SnakeCourse.h"

#include <algorithm>
#include <limits>

namespace zarn {

using enum Direction;

// Columns are rounded down to even: a field of 41 gives 38 columns and 39 rows.
SnakeCourse::SnakeCourse(const Board& board)
    : cell_(std::max(board.RealCell, 1)), columns_(std::max(board.FieldSize - 2, 0) / 2 * 2),
      rows_(std::max(board.FieldSize - 2, 0)) {
  if (rows_ < 4) {
    columns_ = rows_ = 0; // no room for a snake of three and a turn
  }
}

// Inner cells: column and row 0 lie next to the top-left border corner.
Direction SnakeCourse::nextStep(std::int32_t column, std::int32_t row) const {
  if (row == 0) {
    return column > 0 ? Left : Down;
  }
  // Even columns run down to the last row, odd ones up to row 1, leaving row 0 free for the way
  // back; only the last column climbs into it.
  if (column % 2 == 0) {
    return row < rows_ - 1 ? Down : Right;
  }
  if (row > 1) {
    return Up;
  }
  return column == columns_ - 1 ? Up : Right;
}

bool SnakeCourse::laySnake(Engine& engine, std::int32_t length) const {
  if (length < 3 || length >= cells()) {
    return false;
  }
  GameState& s = engine.state();
  const auto onCourse = [this](Position at) {
    const std::int32_t column = at.x / cell_ - 1;
    const std::int32_t row = at.y / cell_ - 1;
    return column >= 0 && column < columns_ && row >= 0 && row < rows_;
  };
  if (std::any_of(s.Walls.begin(), s.Walls.end(),
                  [&](const Wall& wall) { return onCourse(wall.at); })) {
    return false;
  }
  constexpr std::int32_t Never = std::numeric_limits<std::int32_t>::max();
  s.Foods.clear();
  s.DeathOn = s.LifeOn = s.ShotOn = s.DrugOn = false;
  s.NextFoodTick = s.NextDeathTick = s.NextLifeTick = s.NextShotTick = s.NextDrugTick = Never;
  s.DrugTicks = 0;
  // Three segments down the first column, the head lowest.
  s.TailIdx = 2;
  s.Body.assign(4, Position{});
  s.Shape.assign(4, Segment::Down);
  for (std::int32_t i = 0; i < 4; ++i) {
    // Gives rows 3, 2, 1 and 1: the entry after the tail repeats the tail's cell.
    s.Body[static_cast<std::size_t>(i)] = {cell_, (std::max(3 - i, 1) + 1) * cell_};
  }
  s.Heading = Direction::Down;
  s.PrevHeading = Segment::Down;
  s.GrowPending = length - 3;
  // The first key starts the clock, as a player's would.
  engine.steer(s.KeyForDown);
  // The tick limit ends the loop even if growth stalls; the length check below then reports it.
  for (std::int32_t tick = 0; tick < length && s.GrowPending > 0; ++tick) {
    if (const auto key = steer(engine)) {
      engine.steer(*key);
    }
    engine.gameClockTick();
  }
  return s.TailIdx + 1 == length;
}

std::optional<Steering> SnakeCourse::steer(const Engine& engine) const {
  const GameState& s = engine.state();
  if (s.Body.empty() || cells() == 0) {
    return std::nullopt;
  }
  const Position head = s.Body.front();
  // Pixels to inner cells: the border takes the first cell, hence the minus one.
  const Direction next = nextStep(head.x / cell_ - 1, head.y / cell_ - 1);
  if (next == s.Heading) {
    return std::nullopt;
  }
  switch (next) {
  case Up:
    return s.KeyForUp;
  case Down:
    return s.KeyForDown;
  case Left:
    return s.KeyForLeft;
  default:
    return s.KeyForRight;
  }
}

} // namespace zarn
