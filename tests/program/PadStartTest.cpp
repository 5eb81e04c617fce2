// The pad's start of a game (Program::padStartPressed) at every moment: it
// starts what a key would start, and steers nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "HeldRules.h"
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
    options.makeRules = rules.maker();
    program = std::make_unique<Program>(shell.programPorts(), options);
    program->start();
  }
  HeldRules rules;
  FakeShell shell{30, 9};
  std::unique_ptr<Program> program;
};

void running(Twin& t) {
  t.program->steer(Steering::Left);
  t.program->gameClockTick();
  t.program->gameClockTick();
}

void paused(Twin& t) {
  running(t);
  t.program->pause();
}

// The head steps into the gate on the next tick, and the snake slides out.
void slidingOut(Twin& t, bool markedPaused) {
  running(t);
  GameState& s = t.rules.state();
  s.Paused = markedPaused;
  s.ExitX = s.Body[0].x - 9;
  s.ExitY = s.Body[0].y;
  t.program->gameClockTick();
  ASSERT_TRUE(t.shell.exitClock());
}

struct StartMoment {
  const char* name;
  std::function<void(Twin&)> reach;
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
  m.reach(pad);
  m.reach(key);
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
    ::testing::Values(StartMoment{"Waiting", [](Twin&) {}, false, true},
                      StartMoment{"Running", running, true, true},
                      // A drug leaves the game marked paused while it runs on: the pad
                      // still does nothing to a running game, and leaves its turn open.
                      StartMoment{"RunningMarkedPausedByADrug",
                                  [](Twin& twin) {
                                    running(twin);
                                    twin.rules.state().Paused = true;
                                  },
                                  true, true, true},
                      StartMoment{"Paused", paused, false, true},
                      StartMoment{"SlidingOut", [](Twin& twin) { slidingOut(twin, false); }, true,
                                  false},
                      // A drug leaves the game marked paused while it runs on; the mark
                      // must not let a start reach into the slide.
                      StartMoment{"SlidingOutMarkedPausedByADrug",
                                  [](Twin& twin) { slidingOut(twin, true); }, true, false}),
    [](const ::testing::TestParamInfo<StartMoment>& param) { return param.param.name; });

} // namespace
} // namespace zarn
