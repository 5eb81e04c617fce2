#pragma once

#include <cstdint>
#include <string>

#include "fame/FameTable.h"
#include "program/Recording.h"

namespace zarn {

// What sets a game up as a recording has it: every round start from now on
// seeds with `seed`; the field side (the board is built again); a place of
// the hall of fame; the waiting round laid out again as it is after a game
// whose Death and drug lay at those cells, with the turn open or used up.
class GameSetUp {
public:
  virtual ~GameSetUp() = default;
  virtual void useRoundSeed(std::uint32_t seed) = 0;
  virtual bool useField(int fieldSize) = 0;
  virtual void setFamePlace(int place, const FameEntry& entry) = 0;
  virtual void layRound(int deathColumn, int deathRow, int drugColumn, int drugRow,
                        bool keyOpen) = 0;
};

// What the player's commands of a recording do depends on who runs them: the
// replay plays them as the player would, through the program's menu and
// clocks; a watch plays them on the rules, paced for the eye, while the
// program stays out of the way.
class CommandTarget {
public:
  virtual void key(Steering key) = 0;
  virtual void ticks(std::int64_t count) = 0;
  virtual void pause() = 0;
  virtual void newGame() = 0;
  virtual void close() = 0;
  virtual void level(int level) = 0;
  virtual void speed(int milliseconds) = 0;
  virtual void name(const std::string& name) = 0;
  // The recording's own end: score, lives, level, place and its entry's name.
  virtual void end(const RecordedCommand& end) = 0;

  virtual ~CommandTarget() = default;
};

// Runs one command of the language: the ones that set a game up as it was
// (seed, field, fame, round) the same way for everyone, on `setUp`; the
// others on `target`.
void runCommand(const RecordedCommand& command, GameSetUp& setUp, CommandTarget& target);

} // namespace zarn
