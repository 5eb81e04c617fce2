#pragma once

// Playing whole games through the core without a window: the clocks are run
// by hand and the snake goes for its oldest food.
#include <cstdint>

#include "program/Program.h"
#include "replay/FakeShell.h"

namespace zarn::test {

// Runs whatever clock is on, once. False when none is.
inline bool clockEvent(Program& program, FakeShell& shell) {
  if (shell.exitClock()) {
    program.exitClockTick();
  } else if (shell.gameClock()) {
    program.gameClockTick();
  } else {
    return false;
  }
  return true;
}

// Steers for the oldest food, never straight back; a pause now and then and
// a held key's repeats, which change nothing.
inline void steer(Program& program, int step) {
  const GameState& s = program.state();
  const std::int32_t rc = program.engine().board().RealCell;
  if (s.Foods.empty()) {
    return;
  }
  const Position head = s.Body[0];
  const Position food = s.Foods.front();
  using enum Direction;
  Direction want = s.Heading;
  if (food.x / rc < head.x / rc && s.Heading != Right) {
    want = Left;
  } else if (food.x / rc > head.x / rc && s.Heading != Left) {
    want = Right;
  } else if (food.y / rc < head.y / rc && s.Heading != Down) {
    want = Up;
  } else if (food.y / rc > head.y / rc && s.Heading != Up) {
    want = Down;
  }
  const Steering keys[] = {s.KeyForUp, s.KeyForDown, s.KeyForLeft, s.KeyForRight};
  if (want != s.Heading) {
    program.steer(keys[code(want)]);
    program.steer(keys[code(want)]);
  }
  if (step % 97 == 50) {
    program.pause();
    program.pause();
  }
}

// Plays until the game ends, steering the greedy way; false if it did not.
// `name` answers the name entry.
inline bool playOneGame(Program& program, FakeShell& shell, const std::string& name) {
  const std::uint32_t ended = program.engine().gamesEnded();
  for (int step = 0; step < 20000 && program.engine().gamesEnded() == ended; ++step) {
    shell.nameAnswer = name;
    if (!clockEvent(program, shell)) {
      program.steer(Steering::Left); // a lost life waits for a key
    } else if (program.engine().gamesEnded() == ended) {
      steer(program, step);
    }
  }
  return program.engine().gamesEnded() != ended;
}

} // namespace zarn::test
