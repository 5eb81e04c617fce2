#pragma once

#include <cstdint>
#include <optional>

#include "game/Engine.h"

namespace zarn {

// A closed course through the inner cells of the field, for measuring the
// game with a snake far longer than a player grows one in a measurement's
// time: the snake follows it for as long as the game runs, never meets
// itself and never reaches the border. It takes the top row back, and in
// between runs down and up the columns in pairs (an odd last column is left
// out).
//
// The benchmarks' own: the game never uses it.
class SnakeCourse {
public:
  explicit SnakeCourse(const Board& board);

  // How many cells the course runs through; a snake may be one shorter.
  std::int32_t cells() const { return columns_ * rows_; }

  // Grows the round's snake to `length` segments on the course, steering it
  // through the round's ticks, with food and items held off so the round
  // goes on unchanged from then on; the game clock runs when it returns.
  // False, with nothing changed, when the snake does not fit on the course
  // or a wall stands on it.
  bool laySnake(Engine& engine, std::int32_t length) const;

  // The key that keeps the snake on the course at the coming tick, if it
  // has to turn there.
  std::optional<Steering> steer(const Engine& engine) const;

private:
  Direction nextStep(std::int32_t column, std::int32_t row) const;

  std::int32_t cell_;
  std::int32_t columns_;
  std::int32_t rows_;
};

} // namespace zarn
