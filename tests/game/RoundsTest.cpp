// Collisions, lives, the end of a game, the exit gate and the level advance.
#include "EngineFixture.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include <ostream>

namespace zarn::testing {
namespace {

TEST_F(EngineTest, HeadMayFollowTheTailButNotBiteIt) {
  // A square loop: the head steps into the cell the tail has just left.
  laySnake({{10, 10}, {11, 10}, {11, 11}, {10, 11}}, Left);
  // The heading is set after the snake is laid, so the next step goes down from (10, 10) to (10,
  // 11). That is the tail's cell, and the tail moves on to (11, 11) in the same tick.
  s().Heading = Down;
  s().Foods = {at(20, 20)};
  start();
  engine.gameClockTick();
  EXPECT_EQ(s().Lives, 3);
  EXPECT_EQ(s().Body[0], at(10, 11));

  // One segment more and the same step lands on the present tail.
  laySnake({{10, 10}, {11, 10}, {11, 11}, {10, 11}, {10, 12}}, Left);
  // With five segments it is the one from (10, 12) that moves into (10, 11) during this step, so
  // the head meets it there and a life is lost.
  s().Heading = Down;
  engine.gameClockTick();
  EXPECT_EQ(s().Lives, 2);
}

struct DeathCase {
  const char* name;
  std::pair<int, int> head; // the head is laid here, heading up
  bool deathItem;
  bool wall;
};

void PrintTo(const DeathCase& c, std::ostream* os) {
  *os << c.name;
}

class Collisions : public EngineTest, public ::testing::WithParamInterface<DeathCase> {};

// The obstacle lies one row above the head, so the very first tick is the collision. The border
// case needs no object: from row 1 the head steps into row 0, which is the border itself.
TEST_P(Collisions, CostALifeAndRestartTheRound) {
  const DeathCase& c = GetParam();
  const auto [hc, hr] = c.head;
  laySnake({{hc, hr}, {hc, hr + 1}, {hc, hr + 2}}, Up);
  s().Foods = {at(25, 25)};
  if (c.deathItem) {
    s().DeathOn = true;
    s().DeathPos = at(hc, hr - 1);
  }
  if (c.wall) {
    s().Walls = {Wall{at(hc, hr - 1), 0}};
  }
  s().Score = 12;
  s().FoodsEaten = 2;
  s().DrugTicks = 9;
  start();
  engine.gameClockTick();
  EXPECT_EQ(s().Lives, 2) << c.name;
  EXPECT_EQ(shell.caption(Label::Lives), "x 2");
  EXPECT_EQ(shell.caption(Label::Length), "3");
  // The round is laid out anew within the same tick, so Body no longer shows where the snake died.
  EXPECT_EQ(s().Body[0], at(15, 26)) << "a fresh round";
  EXPECT_FALSE(shell.gameClock());
  EXPECT_TRUE(s().Paused);
  EXPECT_EQ(s().Score, 12) << "a lost life keeps the score";
  EXPECT_EQ(s().FoodsEaten, 2);
  EXPECT_EQ(s().DrugTicks, 8) << "kept, and counted down by the rest of the tick";
  EXPECT_EQ(shell.cues, (std::vector<std::string>{"Sounds/Death1.Wav"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Collisions,
                         ::testing::Values(DeathCase{"border", {5, 1}, false, false},
                                           DeathCase{"death item", {5, 10}, true, false},
                                           DeathCase{"wall", {5, 10}, false, true}));

// The final tick runs the whole end of a game: the dialogs come up for the old score, then the
// state is set back to a new game on level 0.
TEST_F(EngineTest, LastLifeEndsTheGameAndHandsTheScoreOver) {
  shell.fameMin = 10;
  s().Lives = 1;
  s().Score = 16.5;
  s().Level = 3;
  s().FoodsEaten = 3;
  s().ExitX = at(5, 5).x;
  s().ExitY = at(5, 5).y;
  laySnake({{5, 1}, {5, 2}, {5, 3}}, Up);
  start();
  engine.gameClockTick();
  // The score is handed over as a whole number, 16 for 16.5, and survives the reset of Score to 0.
  // Since 16 is above the last place of 10, the name is asked for before the table is shown.
  EXPECT_EQ(s().LastScore, 16);
  EXPECT_TRUE(s().FameEntryPending);
  EXPECT_EQ(shell.dialogs, (std::vector<std::string>{"FormName", "FormFame"}));
  EXPECT_EQ(s().Lives, 3);
  EXPECT_EQ(s().Score, 0);
  EXPECT_EQ(s().Level, 0);
  EXPECT_EQ(s().FoodsEaten, 0);
  EXPECT_LT(s().ExitX, 0) << "the gate is closed";
  EXPECT_EQ(shell.caption(Label::Score), "0");
  EXPECT_EQ(shell.caption(Label::Lives), "x 3");
  EXPECT_EQ(shell.caption(Label::Meals), "x 0");
  EXPECT_EQ(shell.shownLevel, std::make_pair(0, false));
  EXPECT_EQ(shell.checkedLevel, 0);
}

TEST_F(EngineTest, DialogsSeeTheSnakeWhereItDied) {
  s().Lives = 1;
  s().Score = 20;
  laySnake({{5, 1}, {5, 2}, {5, 3}}, Up);
  Position headWhileOpen;
  // Runs while the table is up, which is the only moment to see the state between the death and
  // the new round.
  shell.onFame = [&] { headWhileOpen = s().Body[0]; };
  start();
  engine.gameClockTick();
  // The head has already stepped into the border row. Had the new round been laid out before the
  // dialogs, this would be its starting cell instead.
  EXPECT_EQ(headWhileOpen, at(5, 0));
}

struct EndCase {
  const char* name;
  double score;
  int fameMin;
  std::vector<std::string> dialogs;
  std::vector<std::string> cues; // after the death cue
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class GameEnd : public EngineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GameEnd, DialogsFollowTheFinalScore) {
  const EndCase& c = GetParam();
  shell.fameMin = c.fameMin;
  s().Score = c.score;
  // Called directly, without a collision, so no death cue comes before the ones listed in the
  // case.
  engine.endGame();
  EXPECT_EQ(shell.dialogs, c.dialogs) << c.name;
  EXPECT_EQ(shell.cues, c.cues) << c.name;
  // The flag is set whenever the table is shown here, even for a score below the last place that
  // gets no name dialog.
  EXPECT_EQ(s().FameEntryPending, !c.dialogs.empty());
}

// Reaching the last place is enough: 10 against 10 asks for a name. A score that rounds to zero or
// is negative brings up nothing, although 0 would equal the last place of 0 in the fourth case.
INSTANTIATE_TEST_SUITE_P(
    Scores, GameEnd,
    ::testing::Values(EndCase{"above the last place", 30, 10, {"FormName", "FormFame"}, {}},
                      EndCase{"equal to the last place", 10, 10, {"FormName", "FormFame"}, {}},
                      EndCase{"below the last place", 5, 10, {"FormFame"}, {"Sounds/SSmex.Wav"}},
                      EndCase{"rounds to zero", 0.4, 0, {}, {}},
                      EndCase{"negative", -12.5, 0, {}, {}}));

// 20 against a last place of 50 would bring the jeer and set FameEntryPending through endGame. A
// new game asked for by the player shows the same table but does neither.
TEST_F(EngineTest, NewGameEndsWithoutTheJeerAndStartsOnLevelZero) {
  shell.fameMin = 50;
  s().Score = 20;
  s().Lives = 5;
  s().Level = 6;
  s().FoodsEaten = 4;
  engine.newGame();
  EXPECT_EQ(shell.dialogs, (std::vector<std::string>{"FormFame"}));
  EXPECT_TRUE(shell.cues.empty());
  EXPECT_FALSE(s().FameEntryPending);
  EXPECT_EQ(s().Level, 0);
  EXPECT_EQ(s().Lives, 3);
  EXPECT_EQ(s().Score, 0);
  EXPECT_EQ(shell.shownLevel, std::make_pair(0, true)) << "the new game puts the word first";
  EXPECT_EQ(shell.caption(Label::Lives), "x 3");
}

// Closing treats the score like a lost game, so 20 against 50 gets the jeer. The cue of a lost
// life is missing, since no life was lost.
TEST_F(EngineTest, CloseEndsTheGameWithTheScoreAsFinal) {
  shell.fameMin = 50;
  s().Score = 20;
  start();
  engine.quit();
  EXPECT_FALSE(shell.gameClock());
  EXPECT_EQ(shell.dialogs, (std::vector<std::string>{"FormFame"}));
  EXPECT_EQ(shell.cues, (std::vector<std::string>{"Sounds/SSmex.Wav"}));
}

TEST_F(EngineTest, GateOpensAtTheFirstMealOfALongSnakeAndMovesWithEachMeal) {
  laySnake({{10, 10}, {10, 11}, {10, 12}}, Up);
  // 59 is one below the length that opens the gate. The first meal finds it too short, and the
  // growth it brings makes the second meal, one row higher, find 60.
  s().TailIdx = 59;
  s().Body.resize(61, at(10, 12)); // a long tail folded onto one cell is enough here
  s().Shape.resize(61, Segment::Up);
  s().Foods = {at(10, 9), at(10, 8), at(20, 20)};
  start();
  engine.gameClockTick();
  EXPECT_LT(s().ExitX, 0) << "TailIdx 59: not long enough";
  engine.gameClockTick();
  ASSERT_GE(s().ExitX, 0) << "TailIdx 60 at the meal opens the gate";
  const Position gate{s().ExitX, s().ExitY};
  EXPECT_EQ(slot(gate.x / 9, gate.y / 9), tiles::GateLeft);
  EXPECT_EQ(slot(gate.x / 9 + 1, gate.y / 9), tiles::GateRight);
  // The left cell stays within columns 2 to 27, so the right one is at most 28, the last column
  // inside the border of a 30 cell field.
  EXPECT_GE(gate.x / 9, 2);
  EXPECT_LE(gate.x / 9, 27);
  // Another meal right in front of the head, so that the next tick moves the gate.
  s().Foods.insert(s().Foods.begin(), at(10, 7));
  engine.gameClockTick();
  const Position moved{s().ExitX, s().ExitY};
  EXPECT_NE(moved, gate);
  // A new gate in the same row and at most one column (9 pixels) away covers part of the old one.
  // Those cells then rightly show gate tiles, so the floor is checked only when the two do not
  // overlap.
  if (moved.y != gate.y || std::abs(moved.x - gate.x) > 9) {
    EXPECT_EQ(slot(gate.x / 9, gate.y / 9), tiles::Floor) << "the old gate was erased";
    EXPECT_EQ(slot(gate.x / 9 + 1, gate.y / 9), tiles::Floor);
  }
}

struct GateCase {
  int chosenColumn;
  int drawnColumn;
};

void PrintTo(const GateCase& c, std::ostream* os) {
  *os << "column " << c.chosenColumn;
}

class GateColumns : public EngineTest, public ::testing::WithParamInterface<GateCase> {};

// drawExitGate shifts a bad column and writes it back to ExitX, so the stored gate and the drawn
// one agree. Column 1 becomes 2, and 28 becomes 27 because the right half needs a column too.
TEST_P(GateColumns, StayOffTheColumnsNextToTheSideBorders) {
  s().ExitX = GetParam().chosenColumn * 9;
  s().ExitY = 9 * 10;
  engine.drawExitGate();
  EXPECT_EQ(s().ExitX, GetParam().drawnColumn * 9);
  EXPECT_EQ(slot(GetParam().drawnColumn, 10), tiles::GateLeft);
  EXPECT_EQ(slot(GetParam().drawnColumn + 1, 10), tiles::GateRight);
}

INSTANTIATE_TEST_SUITE_P(Columns, GateColumns,
                         ::testing::Values(GateCase{1, 2}, GateCase{2, 2}, GateCase{15, 15},
                                           GateCase{27, 27}, GateCase{28, 27}));

// reachGate runs the one tick that takes the head into the gate's left cell, so each test begins
// with the exit just started. It sets level, gate, snake and score afresh and can be called again
// in the same test.
class ExitTest : public EngineTest {
protected:
  // Snake of 5 heading up, gate right above its head, on `level`.
  void reachGate(int level) {
    s().Level = level;
    s().ExitX = at(10, 9).x;
    s().ExitY = at(10, 9).y;
    laySnake({{10, 10}, {10, 11}, {10, 12}, {10, 13}, {10, 14}}, Up);
    s().Foods = {at(20, 20)};
    s().Score = 100;
    start();
    engine.gameClockTick();
  }
};

TEST_F(ExitTest, EnteringTheGateStartsTheExitAnimation) {
  reachGate(3);
  EXPECT_FALSE(shell.gameClock());
  EXPECT_TRUE(shell.exitClock());
  // The countdown starts at TailIdx, which is 4 for five segments.
  EXPECT_EQ(s().ExitCountdown, 4);
  EXPECT_FALSE(s().Paused);
  EXPECT_EQ(shell.dialogs, (std::vector<std::string>{"Anim"}));
  EXPECT_EQ(shell.cues, (std::vector<std::string>{"Sounds/BSmex.Wav"}));
  EXPECT_EQ(slot(10, 9), tiles::GateLeft) << "the gate is drawn over the head";
}

TEST_F(ExitTest, BackgroundCueOpensEvenWithSoundsOffButDoesNotPlay) {
  shell.switches.allSounds = false;
  reachGate(3);
  // Opening the cue does not depend on the sound switch; only playing it does.
  EXPECT_EQ(shell.backgroundOpened, (std::vector<std::string>{"Sounds/BSmex.Wav"}));
  EXPECT_TRUE(shell.cues.empty());
}

TEST_F(ExitTest, SnakeSlidesIntoTheGateAndTheNextLevelWaits) {
  reachGate(3);
  engine.exitClockTick();
  EXPECT_EQ(s().ExitCountdown, 3);
  // Each exit tick adds 0.3 x level, here 0.9.
  EXPECT_DOUBLE_EQ(s().Score, 100.9);
  EXPECT_EQ(shell.caption(Label::Score), "101");
  EXPECT_EQ(slot(10, 8), tiles::Floor) << "the head beyond the gate is not drawn";
  EXPECT_EQ(slot(10, 9), tiles::GateLeft) << "nor the segment in the gate";
  // With the tick above this makes five, one for each segment. The countdown goes 4, 3, 2, 1, 0,
  // -1, and reaching -1 ends the exit and brings the next level. The score ends at 104.5.
  ticks(4);
  EXPECT_FALSE(shell.exitClock());
  EXPECT_EQ(s().ExitCountdown, -1);
  EXPECT_DOUBLE_EQ(s().Score, 100 + 0.3 * 3 * 5) << "0.3 x level x (TailIdx + 1)";
  EXPECT_EQ(s().Level, 4);
  EXPECT_EQ(shell.checkedLevel, 4);
  EXPECT_EQ(shell.shownLevel, std::make_pair(4, false));
  EXPECT_LT(s().ExitX, 0);
  EXPECT_EQ(s().Body[0], at(16, 26)) << "level 4 starts one column right";
  EXPECT_TRUE(s().Paused);
  EXPECT_FALSE(shell.gameClock());
  EXPECT_EQ(s().Lives, 3);
}

TEST_F(ExitTest, LevelTenWrapsToZeroAndLevelZeroGivesNoBonus) {
  reachGate(10);
  ticks(5);
  EXPECT_EQ(s().Level, 0);
  // 0.3 x 10 x 5 = 15, paid at the rate of level 10 although the level has become 0 by the end.
  EXPECT_DOUBLE_EQ(s().Score, 115);
  reachGate(0);
  ticks(5);
  EXPECT_EQ(s().Level, 1);
  EXPECT_DOUBLE_EQ(s().Score, 100);
}

TEST_F(ExitTest, NewGameDuringTheExitEndsTheAnimation) {
  reachGate(3);
  // One tick leaves the countdown at 3, so the new game comes in the middle of the animation.
  engine.exitClockTick();
  engine.newGame();
  EXPECT_FALSE(shell.exitClock());
  EXPECT_EQ(s().Level, 0);
  const Position head = s().Body[0];
  engine.exitClockTick(); // a stray exit tick must not move the new snake
  EXPECT_EQ(s().Body[0], head);
  engine.steer(Steering::Left);
  EXPECT_TRUE(shell.gameClock()) << "the new round starts with a key";
}

TEST_F(ExitTest, FailedBackgroundCueEndsTheTick) {
  shell.failBackgroundOpen = true;
  // Set before the gate is reached, as laySnake leaves it alone. If the tick ran on past the
  // failed cue, its growth step would change the 3. The exit clock is already running when the cue
  // fails.
  s().GrowPending = 3;
  reachGate(3);
  EXPECT_TRUE(shell.exitClock());
  EXPECT_EQ(s().GrowPending, 3) << "the growth step of that tick did not run";
}

TEST_F(EngineTest, LostLifeKeepsAnOpenGateWhereItIs) {
  s().ExitX = at(5, 5).x;
  s().ExitY = at(5, 5).y;
  // Unlike the end of a game, a lost life does not close the gate, and the redrawn field has to
  // show it again.
  engine.loseLife();
  EXPECT_EQ(s().ExitX, at(5, 5).x);
  EXPECT_EQ(slot(5, 5), tiles::GateLeft);
  EXPECT_EQ(slot(6, 5), tiles::GateRight);
}

class FullField : public EngineTest {
protected:
  // Ten cells leave rows and columns 1 to 8 inside the border, 64 cells in all, few enough to fill
  // completely.
  FullField() : EngineTest(10) {}
};

TEST_F(FullField, NoFreeCellSkipsThePlacementWithoutSpinning) {
  // Fill every inner cell with food but one, then that one too.
  s().Foods.clear();
  for (int r = 1; r <= 8; ++r) {
    for (int c = 1; c <= 8; ++c) {
      if (c != 5 || r < 6) {
        s().Foods.push_back(at(c, r));
      }
    }
  }
  // The snake holds (5, 6), (5, 7), (5, 8); leave one cell free.
  s().Foods.erase(std::find(s().Foods.begin(), s().Foods.end(), at(3, 3)));
  // The snake takes 3 of the 64 cells and food 60, so the search has to find the single one left.
  const auto only = engine.randomFreeCell();
  ASSERT_TRUE(only.has_value());
  EXPECT_EQ(*only, at(3, 3));
  s().Foods.push_back(at(3, 3));
  EXPECT_FALSE(engine.randomFreeCell().has_value());
  const auto count = s().FoodCount();
  // With no cell to give, placing must return and leave the state as it was: no food is added and
  // the drug is not switched on.
  engine.placeItem(Item::Long);
  engine.placeItem(Item::Drug);
  EXPECT_EQ(s().FoodCount(), count);
  EXPECT_FALSE(s().DrugOn);
}

TEST_F(EngineTest, FreeCellsAvoidEverythingButTheSpareEntryAndLifeAndShot) {
  // Leave exactly two inner cells open: the one the tail just left, and one under the Life item.
  s().Foods.clear();
  laySnake({{5, 5}, {5, 6}, {5, 7}}, Up);
  // Body[3] is the spare entry behind TailIdx 2. It remembers the cell the tail has left, which
  // counts as free.
  s().Body[3] = at(5, 8);
  s().LifePos = at(6, 6);
  s().ShotPos = at(6, 6);
  for (int r = 1; r <= 28; ++r) {
    for (int c = 1; c <= 28; ++c) {
      const Position p = at(c, r);
      if (p != at(5, 8) && p != at(6, 6) && p != s().Body[0] && p != s().Body[1] &&
          p != s().Body[2]) {
        // Walls fill the remaining inner cells: 28 x 28 = 784, less three for the snake and two
        // left open, makes 779.
        s().Walls.push_back(Wall{p, 0});
      }
    }
  }
  std::set<std::pair<int, int>> seen;
  // Two cells are open, so 200 draws leave practically no chance of missing one of them.
  for (int i = 0; i < 200; ++i) {
    const auto cell = engine.randomFreeCell();
    ASSERT_TRUE(cell.has_value());
    seen.insert({cell->x / 9, cell->y / 9});
  }
  EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{5, 8}, {6, 6}}));
}

class TinyField : public ::testing::TestWithParam<int> {};

TEST_P(TinyField, PlaysWithoutCrashOrHang) {
  const int pole = GetParam();
  FakePorts shell(pole, 9);
  // Built here and not through EngineTest, because the field size comes from the test parameter.
  Engine engine(gamePorts(shell), Board{pole, 9}, 3u);
  engine.prepareStart();
  engine.prepareBoard();
  const Steering keys[] = {Steering::Left, Steering::Up, Steering::Right, Steering::Down};
  for (int i = 0; i < 300; ++i) {
    engine.steer(keys[i % 4]);
    if (shell.exitClock()) {
      engine.exitClockTick();
    } else {
      // Unlike ticks() of the fixture, this does not ask whether the game clock is running. The
      // key pressed just before wakes a game that waits after a lost life.
      engine.gameClockTick();
    }
  }
  // Wherever it started, the snake never escapes the field for good.
  const Position head = engine.state().Body[0];
  // The bound is in pixels: four cells of 9 above the top edge.
  EXPECT_GE(head.y, -9 * 4);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyField, ::testing::Values(1, 2, 3, 4, 5, 6, 10));

} // namespace
} // namespace zarn::testing
