// What the pad's buttons do to the game, decided in the core.
#include <gtest/gtest.h>

#include <memory>

#include "HeldRules.h"
#include "program/Program.h"
#include "replay/FakeShell.h"

namespace zarn {
namespace {

// The three states are walked through in order: waiting, running and paused. The tick in between
// uses up the start, so the second press meets a game that really runs.
TEST(Pad, SouthStartsAWaitingOrPausedGameAndLeavesARunningOneAlone) {
  FakeShell shell{30, 9};
  ProgramOptions options;
  options.seed = 3;
  Program program(shell.programPorts(), options);
  program.start();
  program.padStartPressed();
  EXPECT_TRUE(shell.gameClock()) << "a waiting game starts";
  EXPECT_FALSE(program.state().Paused);
  program.gameClockTick();
  program.padStartPressed();
  // KeyOpen still true means that the press did not spend the turn of this tick.
  EXPECT_TRUE(program.state().KeyOpen) << "a running game keeps its turn";
  program.pause();
  program.padStartPressed();
  EXPECT_TRUE(shell.gameClock()) << "a paused game goes on";
}

TEST(Pad, ADirectionIsASteeringValueSoTheDrugScramblesItToo) {
  FakeShell shell{30, 9};
  ProgramOptions options;
  options.seed = 3;
  HeldRules rules;
  options.makeRules = rules.maker();
  Program program(shell.programPorts(), options);
  program.start();
  GameState& s = rules.state();
  // The two keys are swapped in the state itself, so a right press must look up its meaning there
  // and come out as left.
  s.KeyForLeft = Steering::Right; // as a drug may leave them
  s.KeyForRight = Steering::Left;
  program.steer(Steering::Right);
  EXPECT_EQ(s.Heading, Direction::Left);
}

} // namespace
} // namespace zarn
