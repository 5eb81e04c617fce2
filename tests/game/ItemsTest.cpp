// The extra life, the shortener, Death, the drug, and the level menu.
#include "EngineFixture.h"

#include <set>

namespace zarn::testing {
namespace {

class ItemsTest : public EngineTest {
protected:
  // A snake of three heading up at column 10 with the head at `row`, nothing
  // else on its way.
  void snakeAt(int row) {
    laySnake({{10, row}, {10, row + 1}, {10, row + 2}}, Up);
    s().Foods = {at(25, 25)};
    // 1000 lies far beyond the ticks these tests run, so no item arrives by itself. A test that
    // wants one sets its own tick afterwards.
    s().NextDeathTick = s().NextLifeTick = s().NextShotTick = s().NextDrugTick = 1000;
  }
};

// The tick counter has already passed 0 when the first tick looks at the schedule, so a due tick
// of 0 is not met. The 15 ticks take the head from row 20 to row 5, still clear of the border.
TEST_F(ItemsTest, ScheduleDrawOfZeroNeverFires) {
  snakeAt(20);
  s().NextLifeTick = 0;
  start();
  for (int i = 0; i < 15; ++i) {
    engine.gameClockTick();
    EXPECT_FALSE(s().LifeOn);
  }
}

TEST_F(ItemsTest, TwoItemsDueAtOneTickBothArriveAndLeaveOnTheirTimes) {
  snakeAt(20);
  s().NextDeathTick = 2;
  s().NextLifeTick = 2;
  start();
  engine.gameClockTick();
  engine.gameClockTick();
  EXPECT_TRUE(s().DeathOn);
  EXPECT_TRUE(s().LifeOn);
  EXPECT_EQ(slot(s().DeathPos.x / 9, s().DeathPos.y / 9), tiles::Death);
  EXPECT_EQ(slot(s().LifePos.x / 9, s().LifePos.y / 9), tiles::Life);
  // The next due tick is counted from the present one: tick 2 plus 30 to 59 for Death, plus 10 to
  // 19 for the extra life.
  EXPECT_GE(s().NextDeathTick, 2 + 30);
  EXPECT_LE(s().NextDeathTick, 2 + 59);
  EXPECT_GE(s().NextLifeTick, 2 + 10);
  EXPECT_LE(s().NextLifeTick, 2 + 19);
  // Kept here because the removal sets LifePos back to {0, 0}, and the cell is needed to check the
  // repaint.
  const Position life = s().LifePos;
  // One short of the due tick, so the next tick reaches it. With the item on the board, the same
  // NextLifeTick that placed it now takes it away.
  s().TickCount = s().NextLifeTick - 1;
  engine.gameClockTick();
  EXPECT_FALSE(s().LifeOn);
  EXPECT_EQ(s().LifePos, (Position{0, 0}));
  EXPECT_EQ(slot(life.x / 9, life.y / 9), tiles::Floor);
}

TEST_F(ItemsTest, ExtraLifeAddsALifeAndTwoMealsWorth) {
  snakeAt(20);
  s().LifeOn = true;
  s().LifePos = at(10, 19);
  start();
  engine.gameClockTick();
  EXPECT_EQ(s().Lives, 4);
  EXPECT_EQ(shell.caption(Label::Lives), "x 4");
  // A meal is worth 5.5, so the extra life gives 2 x 5.5 = 11.
  EXPECT_DOUBLE_EQ(s().Score, 11);
  EXPECT_EQ(shell.caption(Label::Score), "11");
  EXPECT_FALSE(s().LifeOn);
  EXPECT_EQ(slot(10, 19), tiles::Floor) << "the removal repaints the head's cell as floor";
  EXPECT_EQ(shell.cues, (std::vector<std::string>{"Sounds/Life.Wav"}));
}

TEST_F(ItemsTest, TakenLifeComesBackAtItsPlannedRemoval) {
  snakeAt(20);
  s().LifeOn = true;
  s().LifePos = at(10, 19);
  // Taking the life at tick 1 leaves this schedule alone. Four more ticks reach tick 5, where the
  // item is found off and is therefore placed again instead of removed.
  s().NextLifeTick = 5;
  start();
  engine.gameClockTick(); // taken
  ticks(4);
  EXPECT_TRUE(s().LifeOn) << "off at the planned tick means: placed anew";
}

struct ShotCase {
  std::int32_t tailIdx;
  bool withFood;
  // Segments left after 30 ticks, that is TailIdx + 1. A TailIdx of 51 means 52 segments and 52 -
  // 30 = 22, while 50 is just too short to be cut and keeps its 51.
  std::int32_t lengthAfter30;
};

void PrintTo(const ShotCase& c, std::ostream* os) {
  *os << "TailIdx " << c.tailIdx << (c.withFood ? " with food" : "");
}

class Shortener : public EngineTest, public ::testing::WithParamInterface<ShotCase> {
protected:
  Shortener() : EngineTest(60) {} // room for 30 ticks straight up
};

TEST_P(Shortener, CutsThirtyFromALongSnakeOnly) {
  const ShotCase c = GetParam();
  // A long snake folded onto its tail cell; only its length matters here.
  laySnake({{10, 50}, {10, 51}, {10, 52}}, Up);
  s().Foods = {at(50, 5)};
  s().NextDeathTick = s().NextLifeTick = s().NextShotTick = s().NextDrugTick = 1000;
  s().TailIdx = c.tailIdx;
  // Body holds one spare entry behind the tail, hence + 2: TailIdx 51 means 52 segments and 53
  // entries. Shape has to keep the same size.
  s().Body.resize(static_cast<std::size_t>(c.tailIdx) + 2, at(10, 52));
  s().Shape.resize(s().Body.size(), Segment::Up);
  s().ShotOn = true;
  s().ShotPos = at(10, 49);
  if (c.withFood) {
    s().Foods.insert(s().Foods.begin(), at(10, 49));
  }
  start();
  engine.gameClockTick();
  // With food in the same cell both awards count: 5.5 for the meal and 11 for the shortener.
  EXPECT_DOUBLE_EQ(s().Score, c.withFood ? 16.5 : 11.0);
  // Together with the tick that took the item this makes 30. The head climbs from row 50 to row 20
  // and meets nothing on the way.
  ticks(29);
  EXPECT_EQ(s().Lives, 3);
  EXPECT_EQ(s().TailIdx + 1, c.lengthAfter30);
}

INSTANTIATE_TEST_SUITE_P(Lengths, Shortener,
                         ::testing::Values(ShotCase{51, false, 22}, ShotCase{50, false, 51},
                                           // The meal sets 15, the shortener then -30.
                                           ShotCase{60, true, 31}));

TEST_F(ItemsTest, DeathOnTheExtraLifeGivesTheLifeThenTakesOne) {
  snakeAt(20);
  s().LifeOn = true;
  s().LifePos = at(10, 19);
  s().DeathOn = true;
  s().DeathPos = at(10, 19);
  start();
  engine.gameClockTick();
  // 3 + 1 - 1 gives 3 again, which would also hold if neither item had worked. The score and the
  // order of the two cues show that both did.
  EXPECT_EQ(s().Lives, 3);
  EXPECT_DOUBLE_EQ(s().Score, 11);
  EXPECT_EQ(shell.cues, (std::vector<std::string>{"Sounds/Life.Wav", "Sounds/Death1.Wav"}));
}

TEST_F(ItemsTest, DrugShufflesTheKeysAndHoldsTheGameForItsMessage) {
  snakeAt(20);
  s().DrugOn = true;
  s().DrugPos = at(10, 19);
  // Starts as true so that the test also fails if the message never comes up.
  bool clockDuringMessage = true;
  shell.onDrugMessage = [&] { clockDuringMessage = shell.gameClock(); };
  start();
  engine.gameClockTick();
  EXPECT_FALSE(clockDuringMessage);
  EXPECT_TRUE(shell.gameClock()) << "the game goes on by itself";
  EXPECT_TRUE(s().Paused) << "until the next key";
  EXPECT_TRUE(s().DrugOn) << "the drug stays where it is";
  const int drawn = s().DrugTicks + 1; // the drug tick has counted down once
  EXPECT_GE(drawn, 15);
  EXPECT_LE(drawn, 29);
  EXPECT_EQ(shell.drugSeconds, drawn) << "the message counts the drug's ticks";
  EXPECT_DOUBLE_EQ(s().Score, 55);
  EXPECT_EQ(shell.caption(Label::Score), "55000") << "the label shows a thousand times";
  // Four different keys in the set mean that the shuffle gave no key to two directions.
  const std::set<Steering> keys{s().KeyForUp, s().KeyForDown, s().KeyForLeft, s().KeyForRight};
  EXPECT_EQ(keys,
            (std::set<Steering>{Steering::Up, Steering::Down, Steering::Left, Steering::Right}));
  // The keys come back at the end of the (drawn - 1)-th tick after the drug tick.
  engine.steer(Steering::None);
  s().KeyOpen = false; // keep the snake going straight up the column
  snakeAt(27 - 1);
  s().DrugOn = false;
  s().DrugPos = {0, 0};
  // If drawn were 20, the count would start at 19, the 18 ticks of the loop would bring it to 1,
  // and the tick after them would restore the keys.
  s().DrugTicks = drawn - 1;
  const Steering up = s().KeyForUp;
  for (int i = 1; i < drawn - 1; ++i) {
    engine.gameClockTick();
  }
  EXPECT_EQ(s().KeyForUp, up);
  EXPECT_EQ(s().DrugTicks, 1);
  engine.gameClockTick();
  EXPECT_EQ(s().KeyForUp, Steering::Up);
  EXPECT_EQ(s().KeyForLeft, Steering::Left);
}

TEST_F(ItemsTest, DrugTakenAgainShufflesAgainAndNextAwardShowsTheTrueScore) {
  snakeAt(20);
  s().DrugOn = true;
  s().DrugPos = at(10, 19);
  s().Foods = {at(10, 17), at(25, 25)};
  start();
  engine.gameClockTick();
  engine.gameClockTick(); // (10, 18)
  engine.gameClockTick(); // (10, 17): a meal writes the true score again
  // 55 + 5.5 is 60.5, and the label shows 60: the half is not rounded up.
  EXPECT_EQ(shell.caption(Label::Score), "60");
  // The drug still lies at (10, 19), so a head put back on row 20 takes it again at the next tick.
  // That adds another 55 to 60.5, giving 115.5.
  s().Body[0] = at(10, 20);
  s().Heading = Up;
  engine.gameClockTick();
  EXPECT_EQ(shell.dialogs, (std::vector<std::string>{"FormMesWarn", "FormMesWarn"}));
  EXPECT_DOUBLE_EQ(s().Score, 115.5);
}

TEST_F(ItemsTest, AllTwentyFourAssignmentsOccur) {
  snakeAt(20);
  s().DrugPos = s().Body[0];
  std::set<std::vector<Steering>> seen;
  for (int i = 0; i < 600; ++i) {
    engine.takeDrug();
    // The order in the vector matters, up to 4 x 3 x 2 x 1 = 24 assignments. The engine's seed is
    // fixed, so the 600 draws do not vary between runs.
    seen.insert({s().KeyForUp, s().KeyForDown, s().KeyForLeft, s().KeyForRight});
  }
  EXPECT_EQ(seen.size(), 24u);
}

TEST_F(ItemsTest, DrugCountsDownAcrossRoundStartsWithNormalKeys) {
  s().DrugTicks = 10;
  s().KeyForUp = Steering::Left;
  s().KeyForLeft = Steering::Up;
  engine.loseLife();
  EXPECT_EQ(s().DrugTicks, 10);
  // Only the keys go back to normal with the new round; the countdown runs on without them.
  EXPECT_EQ(s().KeyForUp, Steering::Up);
}

TEST_F(ItemsTest, LevelChoiceEndsTheGameAndStartsOnTheChosenLayout) {
  // 20 is below the last place of 100, so the game ends with the jeer and the table, without
  // asking for a name.
  shell.fameMin = 100;
  s().Score = 20;
  s().Lives = 5;
  s().ExitX = at(5, 5).x;
  s().ExitY = at(5, 5).y;
  start();
  engine.chooseLevel(7);
  EXPECT_EQ(shell.cues, (std::vector<std::string>{"Sounds/Death1.Wav", "Sounds/SSmex.Wav"}));
  EXPECT_EQ(shell.dialogs, (std::vector<std::string>{"FormFame"}));
  EXPECT_EQ(s().Level, 7);
  EXPECT_EQ(shell.checkedLevel, 7);
  EXPECT_EQ(shell.shownLevel, std::make_pair(7, false));
  EXPECT_EQ(shell.caption(Label::Lives), "x 3");
  EXPECT_EQ(shell.caption(Label::Score), "0");
  // A closed gate is parked at negative coordinates, so the sign of ExitX tells whether it is
  // open.
  EXPECT_LT(s().ExitX, 0);
  EXPECT_EQ(engine.wallsUsed(), 82u);
  EXPECT_FALSE(shell.gameClock());
  EXPECT_TRUE(s().Paused);
}

TEST_F(ItemsTest, LevelChoiceDuringTheExitEndsTheAnimationFirst) {
  shell.setExitClock(true);
  // The clock and the countdown together make up a running exit. Both have to be reset, and -1
  // stands for no exit under way.
  s().ExitCountdown = 5;
  engine.chooseLevel(2);
  EXPECT_FALSE(shell.exitClock());
  EXPECT_EQ(s().Level, 2);
  EXPECT_EQ(s().ExitCountdown, -1);
}

} // namespace
} // namespace zarn::testing
