// The pad's start of a game (Program::padStartPressed) at every moment: it
// starts what a key would start, and steers nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "program/Program.h"
#include "replay/FakeShell.h"

namespace zarn {
namespace {

// A key that steers nothing, so only its starting shows.
constexpr Steering Space = Steering::None; // any key that steers nowhere

struct Twin {
  Twin() {
    ProgramOptions options;
    options.seed = 3;
    program = std::make_unique<Program>(shell.programPorts(), options);
    program->start();
  }
  FakeShell shell{30, 9};
  std::unique_ptr<Program> program;
};

void running(Program& p, FakeShell&) {
  p.steer(Steering::Left);
  p.gameClockTick();
  p.gameClockTick();
}

void paused(Program& p, FakeShell& shell) {
  running(p, shell);
  p.pause();
}

// The head steps into the gate on the next tick, and the snake slides out.
void slidingOut(Program& p, FakeShell& shell, bool markedPaused) {
  running(p, shell);
  GameState& s = p.state();
  s.Paused = markedPaused;
  s.ExitX = s.Body[0].x - 9;
  s.ExitY = s.Body[0].y;
  p.gameClockTick();
  ASSERT_TRUE(shell.exitClock());
}

struct StartMoment {
  const char* name;
  std::function<void(Program&, FakeShell&)> reach;
  bool turnOpenAfter; // the tick's turn is still to be used
  bool runsAfter;     // the game clock, which the exit's clock holds off
  // A pause mark left on a running game, which the pad leaves and a key clears.
  bool markKept = false;
};

void PrintTo(const StartMoment& m, std::ostream* os) {
  *os << m.name;
}

class PadStart : public ::testing::TestWithParam<StartMoment> {};

TEST_P(PadStart, DoesWhatAKeyDoesToTheClocks) {
  const StartMoment& m = GetParam();
  Twin pad;
  Twin key;
  m.reach(*pad.program, pad.shell);
  m.reach(*key.program, key.shell);
  const GameState& p = pad.program->state();
  const GameState& k = key.program->state();
  ASSERT_EQ(p.Body, k.Body);

  const bool sliding = pad.shell.exitClock();
  pad.program->padStartPressed();
  key.program->steer(Space);
  EXPECT_EQ(pad.shell.gameClock(), m.runsAfter);
  EXPECT_EQ(pad.shell.exitClock(), sliding) << "the slide goes on";
  EXPECT_EQ(pad.shell.gameClock(), key.shell.gameClock());
  EXPECT_EQ(pad.shell.exitClock(), key.shell.exitClock());
  EXPECT_EQ(p.Paused, m.markKept || k.Paused);
  EXPECT_EQ(p.KeyOpen, m.turnOpenAfter);
  EXPECT_EQ(p.Heading, k.Heading);
  // And the game goes on alike: the same clock runs the same steps.
  for (int i = 0; i < 6; ++i) {
    for (Twin* t : {&pad, &key}) {
      if (t->shell.exitClock()) {
        t->program->exitClockTick();
      } else if (t->shell.gameClock()) {
        t->program->gameClockTick();
      }
    }
  }
  EXPECT_EQ(p.Body, k.Body);
  EXPECT_EQ(p.Level, k.Level);
  EXPECT_EQ(pad.shell.gameClock(), key.shell.gameClock());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, PadStart,
    ::testing::Values(StartMoment{"Waiting", [](Program&, FakeShell&) {}, false, true},
                      StartMoment{"Running", running, true, true},
                      // A drug leaves the game marked paused while it runs on: the pad
                      // still does nothing to a running game, and leaves its turn open.
                      StartMoment{"RunningMarkedPausedByADrug",
                                  [](Program& p, FakeShell& shell) {
                                    running(p, shell);
                                    p.state().Paused = true;
                                  },
                                  true, true, true},
                      StartMoment{"Paused", paused, false, true},
                      StartMoment{"SlidingOut",
                                  [](Program& p, FakeShell& shell) { slidingOut(p, shell, false); },
                                  true, false},
                      // A drug leaves the game marked paused while it runs on; the mark
                      // must not let a start reach into the slide.
                      StartMoment{"SlidingOutMarkedPausedByADrug",
                                  [](Program& p, FakeShell& shell) { slidingOut(p, shell, true); },
                                  true, false}),
    [](const ::testing::TestParamInfo<StartMoment>& param) { return param.param.name; });

} // namespace
} // namespace zarn
