#pragma once

#include <cstdint>
#include <vector>

#include "game/GameLimits.h"
#include "game/Steering.h"
#include "ports/Position.h"

namespace zarn {

// Where the head travels.
enum class Direction : std::uint8_t { Up, Down, Left, Right };

// The shape of one segment: straight along a direction, or a corner that
// joins two sides of its cell, as a turn leaves it behind (a snake moving
// left that turns up leaves a corner joining the right and the top side).
// The codes 0..7 pick the segment's tile.
enum class Segment : std::uint8_t {
  Up,
  Down,
  Left,
  Right,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight
};

constexpr int code(Direction direction) {
  return static_cast<int>(direction);
}
constexpr int code(Segment segment) {
  return static_cast<int>(segment);
}
constexpr Segment straight(Direction direction) {
  return static_cast<Segment>(direction);
}
constexpr bool isCorner(Segment segment) {
  return code(segment) >= code(Segment::TopLeft);
}

// One obstacle cell: pixel position and the picture it shows (0..6).
struct Wall {
  Position at;
  std::uint8_t Kind = 0;
};

// The one record of the game in progress. Positions are pixel positions of the
// field image, multiples of RealCell.
struct GameState {
  // The snake. Body[0] is the head, Body[TailIdx] the tail and Body[TailIdx + 1]
  // the cell the tail has just left; both tables always have room for that
  // spare entry and grow with the snake.
  std::vector<Position> Body;
  std::vector<Segment> Shape;
  std::int32_t TailIdx = 2;
  Direction Heading = Direction::Up;
  // The shape the segment behind the head takes at the next step.
  Segment PrevHeading = Segment::Up;
  std::int32_t GrowPending = 0;

  std::int32_t TickCount = 0;
  double Score = 0.0;
  std::int32_t Lives = StartLives;
  std::int32_t FoodsEaten = 0;
  std::int32_t Level = 0;

  bool Paused = true;
  bool KeyOpen = true;
  // The steering value that turns the snake each way: the same direction,
  // unless the drug has mixed them up.
  Steering KeyForUp = Steering::Up;
  Steering KeyForDown = Steering::Down;
  Steering KeyForLeft = Steering::Left;
  Steering KeyForRight = Steering::Right;
  std::int32_t DrugTicks = 0;

  // Food, oldest first, no gaps; FoodCount is Foods.size().
  std::vector<Position> Foods;
  bool DeathOn = false;
  bool LifeOn = false;
  bool ShotOn = false;
  bool DrugOn = false;
  Position DeathPos;
  Position LifePos;
  Position ShotPos;
  Position DrugPos;
  std::int32_t NextFoodTick = 0;
  std::int32_t NextDeathTick = 0;
  std::int32_t NextLifeTick = 0;
  std::int32_t NextShotTick = 0;
  std::int32_t NextDrugTick = 0;
  std::vector<Wall> Walls;

  // Left cell of the two-cell exit gate; a closed gate lies outside the field.
  std::int32_t ExitX = 0;
  std::int32_t ExitY = 0;
  std::int32_t ExitLength = 0;
  std::int32_t ExitCountdown = -1;

  // Hand-over of a finished game to the hall of fame.
  std::int32_t LastScore = 0;
  bool FameEntryPending = false;

  double ScoreSlope = -0.09;
  double ScoreBase = 14.5;

  std::int32_t FoodCount() const { return static_cast<std::int32_t>(Foods.size()); }
  // Anything a player did since the game began: a command that replaces the
  // game ends this one first, its score counting.
  bool underWay() const {
    return Score > 0 || TickCount > 0 || Lives != StartLives || Level != MinLevel;
  }
};

} // namespace zarn
