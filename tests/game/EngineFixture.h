#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "fakes/FakePorts.h"
#include "game/Engine.h"
#include "game/TileSlots.h"

namespace zarn::testing {

using enum Direction;

// The fakes wired as an engine's ports.
inline GamePorts gamePorts(FakePorts& fake) {
  return GamePorts{fake, fake, fake, fake, fake, fake.switches};
}

// A game started as the program starts one, on a field of `pole` cells at 9
// pixels, seeded, sounds as at program start.
class EngineTest : public ::testing::Test {
protected:
  explicit EngineTest(std::int32_t pole = 30)
      : shell(pole, 9), engine(gamePorts(shell), Board{pole, 9}, 1u) {
    engine.prepareStart();
    engine.prepareBoard();
    shell.cues.clear();
  }

  GameState& s() { return engine.state(); }
  Position at(std::int32_t column, std::int32_t row) const { return {column * 9, row * 9}; }
  int slot(std::int32_t column, std::int32_t row) const { return shell.slotAt(column, row); }

  // Lays the snake on the given cells, head first, all travelling `heading`
  // unless shapes are given, and redraws it.
  void laySnake(std::initializer_list<std::pair<int, int>> cells, Direction heading) {
    std::vector<Position> body;
    for (const auto& [c, r] : cells) {
      body.push_back(at(c, r));
    }
    s().TailIdx = static_cast<std::int32_t>(body.size()) - 1;
    body.push_back(body.back());
    s().Body = body;
    s().Shape.assign(body.size(), straight(heading));
    s().Heading = heading;
    s().PrevHeading = straight(heading);
    engine.drawSnake(0);
  }

  void start() { engine.steer(Steering::None); } // any key starts a waiting game

  void ticks(int n) {
    for (int i = 0; i < n; ++i) {
      if (shell.exitClock()) {
        engine.exitClockTick();
      } else if (shell.gameClock()) {
        engine.gameClockTick();
      }
    }
  }

  FakePorts shell;
  Engine engine;
};

} // namespace zarn::testing
