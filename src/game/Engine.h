#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/BoardLimits.h"
#include "game/GameLimits.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "ports/ClockPort.h"
#include "ports/FieldPort.h"
#include "ports/GameWindows.h"
#include "ports/Label.h"
#include "ports/PanelPort.h"
#include "ports/SoundPort.h"
#include "ports/Switches.h"

namespace zarn {

// The board settings the rules depend on, as plain values.
struct Board {
  std::int32_t FieldSize = 30; // side of the field in cells
  std::int32_t RealCell = 9;   // side of a cell on screen in pixels
};

// Everything the rules reach outside themselves: they draw a tile, set a
// caption, run a clock, play a cue, open a window, read a menu switch. They
// never own a timer, read the clock or open a file.
struct GamePorts {
  FieldPort& field;
  PanelPort& panel;
  ClockPort& clocks;
  SoundPort& sound;
  GameWindows& windows;
  const Switches& switches;
};

// The kinds of item that lie on the field besides the snake and the walls.
enum class Item { Long, Death, Life, Shot, Drug };

// Rounds to the nearest integer, a half to the even neighbour, as every score
// display does.
std::int64_t roundScore(double value);

// The game's rules: every operation works on the one GameState and reaches
// the screen, the clocks and the speakers only through its ports.
class Engine {
public:
  // With a seed, every round start reseeds from it and the round's number, so a
  // whole game replays from the seed and its key presses; without, from the clock.
  Engine(GamePorts ports, Board board, std::optional<std::uint32_t> seed = std::nullopt);

  GameState& state() { return state_; }
  const GameState& state() const { return state_; }
  const Board& board() const { return board_; }
  // A new field size or scale; the caller rebuilds the board afterwards.
  void setBoard(Board board);
  // The speed, the game clock's interval in milliseconds, on which the worth
  // of a meal depends. The caller runs the clock at it.
  void setSpeed(int milliseconds) { speed_ = milliseconds; }
  int speed() const { return speed_; }

  // The start-up's share before the board is built: closed gate, no pending entry.
  void prepareStart();
  // The board's share of a build: a fresh round, the score at 0, ExitLength from the field.
  void prepareBoard();

  // Event handlers.
  void gameClockTick();
  void exitClockTick();
  // A key press, as the front end's binding table reads it: it starts a
  // waiting game, and a direction may turn the snake; the pause key pauses.
  void steer(Steering key);
  void pause();
  void newGame();
  void quit();

  // Operations the rules name; public so the shell and the tests can call them.
  void moveSnake();
  void drawSnake(std::int32_t fromIdx);
  void startRound();
  void drawBackdrop();
  // Every restart of play: the backdrop, a round laid out, the snake drawn.
  void freshRound();
  void drawExitGate();
  void checkExit();
  std::optional<Position> randomFreeCell();
  void placeItem(Item kind);
  void removeItem(Item kind);
  void eatFood();
  void checkCollisions();
  void loseLife();
  // `smexCue` false for the new-game command, which ends a game without the jeer.
  void endGame(bool smexCue = true);
  void buildWalls();
  void drawWalls();
  void takeLife();
  void takeShot();
  void takeDrug();
  // The level menu: ends the game in progress and starts a new one on `level`.
  void chooseLevel(std::int32_t level);
  // What the speed commands do to the game in progress: end it as a lost last life.
  void endGameByCommand();
  // Records of the present layout that are walls (the rest are parked).
  std::size_t wallsUsed() const { return wallsUsed_; }
  // How many games have ended since the start: a recording ends with its game.
  std::uint32_t gamesEnded() const { return gamesEnded_; }
  // Round starts from now on seed as the constructor's `seed` says.
  void setSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }

  // The worth of one meal at the present speed.
  double foodPoints() const;
  int random(int n) { return random_.R(n); }

private:
  std::int32_t cell(std::int32_t index) const { return index * board_.RealCell; }
  Position cellAt(std::int32_t column, std::int32_t row) const { return {cell(column), cell(row)}; }
  void resetSnake();
  void closeGate();
  void stopExit();
  void ensureRoom(std::size_t entries);
  void showScore();
  void showLevel();
  bool isFree(Position candidate) const;
  std::optional<Position> enumerateFreeCell();
  void growStep();
  void itemSchedule();
  void drugStep();

  GamePorts ports_;
  Board board_;
  int speed_ = DefaultSpeed;
  GameState state_;
  Random random_;
  std::optional<std::uint32_t> seed_;
  std::uint32_t roundNumber_ = 0;
  bool tickAborted_ = false;
  std::size_t wallsUsed_ = 0;
  std::uint32_t gamesEnded_ = 0;
};

} // namespace zarn
