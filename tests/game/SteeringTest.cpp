// Steering, one turn per tick, the corners a turn leaves behind, and pause.
#include "EngineFixture.h"

#include <ostream>

namespace zarn::testing {
namespace {

struct TurnCase {
  Direction heading;
  Steering key;
  Segment prevHeading; // what the segment behind the head receives
  Direction newHeading;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << "heading " << code(c.heading) << " key " << int(c.key);
}

class TurnTable : public EngineTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTable, KeyTurnsOrIsIgnored) {
  const TurnCase c = GetParam();
  s().Heading = c.heading;
  s().PrevHeading = straight(c.heading);
  engine.steer(c.key);
  EXPECT_EQ(s().Heading, c.newHeading);
  EXPECT_EQ(s().PrevHeading, c.prevHeading);
  EXPECT_FALSE(s().KeyOpen) << "any key uses up the tick's turn";
}

INSTANTIATE_TEST_SUITE_P(AllHeadings, TurnTable,
                         ::testing::Values(
                             // The corner codes of the eight turns.
                             TurnCase{Left, Steering::Up, Segment::TopRight, Up},
                             TurnCase{Right, Steering::Up, Segment::TopLeft, Up},
                             TurnCase{Left, Steering::Down, Segment::BottomRight, Down},
                             TurnCase{Right, Steering::Down, Segment::BottomLeft, Down},
                             TurnCase{Up, Steering::Left, Segment::BottomLeft, Left},
                             TurnCase{Down, Steering::Left, Segment::TopLeft, Left},
                             TurnCase{Up, Steering::Right, Segment::BottomRight, Right},
                             TurnCase{Down, Steering::Right, Segment::TopRight, Right},
                             // The present direction and its reverse are ignored.
                             TurnCase{Up, Steering::Up, Segment::Up, Up},
                             TurnCase{Up, Steering::Down, Segment::Up, Up},
                             TurnCase{Down, Steering::Up, Segment::Down, Down},
                             TurnCase{Left, Steering::Right, Segment::Left, Left},
                             TurnCase{Right, Steering::Left, Segment::Right, Right},
                             // A key that does not steer.
                             TurnCase{Up, Steering::None, Segment::Up, Up}));

TEST_F(EngineTest, FirstKeyStartsTheClockAndMayTurn) {
  EXPECT_TRUE(s().Paused);
  EXPECT_FALSE(shell.gameClock());
  engine.steer(Steering::Left);
  EXPECT_TRUE(shell.gameClock());
  EXPECT_FALSE(s().Paused);
  EXPECT_EQ(s().Heading, Left);
}

TEST_F(EngineTest, OnlyTheFirstKeyBetweenTwoTicksActs) {
  start(); // the starting key itself used up the first turn
  engine.gameClockTick();
  engine.steer(Steering::None); // does not steer, still closes the tick
  engine.steer(Steering::Left);
  EXPECT_EQ(s().Heading, Up);
  engine.gameClockTick();
  engine.steer(Steering::Left);
  engine.steer(Steering::Up); // auto-repeat or a second key: dropped
  EXPECT_EQ(s().Heading, Left);
}

TEST_F(EngineTest, TurnLeavesCornerInTheCellWhereItWasMade) {
  start();
  engine.gameClockTick(); // head (15, 25)
  engine.steer(Steering::Left);
  engine.gameClockTick(); // head (14, 25), corner at (15, 25)
  EXPECT_EQ(s().Body[0], at(14, 25));
  EXPECT_EQ(slot(14, 25), tiles::head(Left)) << "head travelling left";
  EXPECT_EQ(slot(15, 25), tiles::corner(Segment::BottomLeft))
      << "corner joining bottom and left (shape 6)";
  EXPECT_EQ(slot(15, 26), tiles::tail(Up)) << "tail travelling up";
  EXPECT_EQ(slot(15, 27), tiles::Floor) << "the cell the tail left is floor again";
}

TEST_F(EngineTest, TailTurnsWhereItPassesACorner) {
  start();
  engine.gameClockTick();
  engine.steer(Steering::Left);
  engine.gameClockTick(); // corner at (15, 25), tail at (15, 26) right behind it
  EXPECT_EQ(slot(15, 26), tiles::tail(Up));
  engine.gameClockTick(); // the tail moves into the corner cell and turns there
  EXPECT_EQ(s().Body[2], at(15, 25));
  EXPECT_EQ(s().Shape[2], Segment::Left) << "takes the code of the segment after the corner";
  EXPECT_EQ(slot(15, 25), tiles::tail(Left)) << "tail travelling left";
}

TEST_F(EngineTest, TwoTurnsInARowGiveTwoCornersTheTailPassesWithoutATailTile) {
  laySnake({{15, 20}, {15, 21}, {15, 22}, {15, 23}, {15, 24}}, Up);
  engine.steer(Steering::Left); // starts and turns
  engine.gameClockTick();       // corner 6 at (15, 20)
  engine.steer(Steering::Up);
  engine.gameClockTick(); // corner 5 at (14, 20)
  EXPECT_EQ(slot(15, 20), tiles::corner(Segment::BottomLeft));
  EXPECT_EQ(slot(14, 20), tiles::corner(Segment::TopRight));
  // Move on until the corners reach the tail.
  std::vector<int> tailSlots;
  for (int i = 0; i < 3; ++i) {
    engine.steer(Steering::None);
    engine.gameClockTick();
    const Position tail = s().Body[static_cast<std::size_t>(s().TailIdx)];
    tailSlots.push_back(slot(tail.x / 9, tail.y / 9));
  }
  EXPECT_EQ(s().Body[4], at(14, 20));
  // Tail on (15, 21) travelling up, then on the first corner (15, 20): it takes
  // the second corner's code, so no tail tile is drawn there and the corner
  // picture stays; then on (14, 20) it travels up again.
  EXPECT_EQ(tailSlots, (std::vector<int>{tiles::tail(Up), tiles::corner(Segment::BottomLeft),
                                         tiles::tail(Up)}));
}

TEST_F(EngineTest, PauseStopsAndResumesTheClock) {
  engine.pause();
  EXPECT_TRUE(shell.gameClock());
  EXPECT_FALSE(s().Paused);
  engine.pause();
  EXPECT_FALSE(shell.gameClock());
  EXPECT_TRUE(s().Paused);
}

TEST_F(EngineTest, ThePauseKeyIsThePauseCommandAndLeavesTheTurnOpen) {
  engine.steer(Steering::Pause);
  EXPECT_TRUE(shell.gameClock());
  EXPECT_TRUE(s().KeyOpen) << "no key press as far as the turn goes";
  engine.steer(Steering::Pause);
  EXPECT_FALSE(shell.gameClock());
  EXPECT_TRUE(s().Paused);
  engine.steer(Steering::Left); // a key resumes and may turn
  EXPECT_TRUE(shell.gameClock());
  EXPECT_EQ(s().Heading, Left);
}

TEST_F(EngineTest, ResumedGameKeepsTheUsedTurnOfItsTick) {
  start();
  engine.gameClockTick();
  engine.steer(Steering::None); // turn of this tick used
  engine.pause();               // pause
  engine.steer(Steering::Left);
  EXPECT_TRUE(shell.gameClock()) << "the key resumes";
  EXPECT_EQ(s().Heading, Up) << "but does not steer";
}

TEST_F(EngineTest, DuringTheExitKeysMayTurnOnceButNeverStartTheGameClock) {
  shell.setExitClock(true);
  s().Paused = true;
  s().KeyOpen = true;
  engine.steer(Steering::Left);
  EXPECT_FALSE(shell.gameClock());
  EXPECT_EQ(s().Heading, Left);
  engine.steer(Steering::Up);
  EXPECT_EQ(s().Heading, Left);
  engine.pause();
  EXPECT_FALSE(shell.gameClock()) << "pause is ignored during the exit";
}

} // namespace
} // namespace zarn::testing
