// An open gate may lie on a wall: only its left cell is chosen free, and the
// shift off the columns next to the side borders can move that one as well.
#include "EngineFixture.h"

#include <ostream>

namespace zarn::testing {
namespace {

struct WallGateCase {
  const char* name;
  int headColumn; // the head enters the gate from below in this column
};

void PrintTo(const WallGateCase& c, std::ostream* os) {
  *os << c.name;
}

class GateOnAWall : public EngineTest, public ::testing::WithParamInterface<WallGateCase> {};

TEST_P(GateOnAWall, EnteringItCostsALifeAndStartsNoExit) {
  const WallGateCase& c = GetParam();
  s().ExitX = at(10, 9).x;
  s().ExitY = at(10, 9).y;
  s().Walls = {Wall{at(c.headColumn, 9), 0}};
  laySnake({{c.headColumn, 10}, {c.headColumn, 11}, {c.headColumn, 12}}, Up);
  s().Foods = {at(20, 20)};
  s().Level = 3;
  start();
  engine.gameClockTick();
  EXPECT_EQ(s().Lives, 2) << "the collision test comes before the exit test";
  EXPECT_FALSE(shell.exitClock());
  EXPECT_EQ(s().ExitCountdown, -1);
  EXPECT_TRUE(shell.dialogs.empty()) << "no exit animation";
  EXPECT_TRUE(shell.backgroundOpened.empty());
  EXPECT_EQ(s().Level, 3);
  engine.steer(Steering::None);
  EXPECT_TRUE(shell.gameClock()) << "the next round starts with a key as usual";
}

INSTANTIATE_TEST_SUITE_P(Cells, GateOnAWall,
                         ::testing::Values(WallGateCase{"left cell", 10},
                                           WallGateCase{"right cell", 11}));

TEST_F(EngineTest, AClosedGateStaysOutOfSightInTheCellsOfANewBoard) {
  for (const int cell : {20, 27, 4}) {
    engine.setBoard(Board{30, cell});
    EXPECT_EQ(s().ExitX, -cell);
    EXPECT_EQ(s().ExitY, -2 * cell);
  }
  s().ExitX = at(10, 9).x;
  s().ExitY = at(10, 9).y;
  engine.setBoard(Board{30, 9});
  EXPECT_EQ(s().ExitX, at(10, 9).x) << "an open gate is the rules' to move";
}

} // namespace
} // namespace zarn::testing
