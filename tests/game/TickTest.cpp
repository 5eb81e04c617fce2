// The tick: movement, drawing cost, food, growth, the order of its steps.
#include "EngineFixture.h"

#include <cmath>

#include <ostream>

namespace zarn::testing {
namespace {

// Halves go to the even side, so 5.5 gives 6 while 16.5 gives 16. 0.49 lies below the half and
// simply goes down. The meal test further down meets both halves in the score label.
TEST(RoundScore, HalvesGoToTheEvenNeighbour) {
  const std::pair<double, std::int64_t> cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2}, {-0.5, 0},
                                                   {16.5, 16}, {-1.5, -2}, {5.5, 6}, {0.49, 0}};
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(roundScore(value), expected) << value;
  }
}

TEST_F(EngineTest, RoundStartsWithTheSnakeUprightAndOneFood) {
  EXPECT_EQ(s().Body[0], at(15, 26));
  EXPECT_EQ(s().Body[2], at(15, 28));
  EXPECT_EQ(slot(15, 26), tiles::head(Up));
  EXPECT_EQ(slot(15, 27), tiles::body(Up));
  EXPECT_EQ(slot(15, 28), tiles::tail(Up));
  ASSERT_EQ(s().FoodCount(), 1);
  // Foods and Body hold pixel positions, while slot takes cells. Dividing by the cell size of 9
  // leads from one to the other.
  const Position food = s().Foods[0];
  EXPECT_EQ(slot(food.x / 9, food.y / 9), tiles::Food);
  EXPECT_EQ(s().NextFoodTick, 90);
  EXPECT_EQ(slot(0, 0), tiles::BottomRightCorner);
  EXPECT_EQ(slot(29, 0), tiles::BottomLeftCorner);
  EXPECT_EQ(slot(0, 29), tiles::TopRightCorner);
  EXPECT_EQ(slot(29, 29), tiles::HorizontalEdge) << "the parked wall records cover the corner";
  EXPECT_EQ(slot(0, 10), tiles::VerticalEdge);
  EXPECT_EQ(slot(10, 0), tiles::HorizontalEdge);
  EXPECT_EQ(s().ExitLength, 60);
}

TEST_F(EngineTest, EachTickDrawsOnlyTheSnakeAndTheCellItLeft) {
  laySnake({{5, 5}, {5, 6}, {5, 7}, {5, 8}, {5, 9}, {5, 10}}, Up);
  s().Foods = {at(20, 20)};
  start();
  const auto before = shell.tilesDrawn();
  engine.gameClockTick();
  // TailIdx counts from zero. With six segments it is 5, so the tick may draw 7 tiles: the six
  // segments and the one cell the tail left.
  EXPECT_EQ(shell.tilesDrawn() - before, s().TailIdx + 2);
}

TEST_F(EngineTest, FoodPairsArriveOnScheduleWhateverLiesOnTheField) {
  s().Foods = {at(1, 1)};
  start();
  // The first tick counts 89 and brings nothing. The second reaches 90, the due tick, so the pair
  // joins the food already there (1 + 2 = 3) and the next one falls due at 90 + 90 = 180.
  s().TickCount = 88;
  ticks(1);
  EXPECT_EQ(s().FoodCount(), 1);
  ticks(1);
  EXPECT_EQ(s().FoodCount(), 3);
  EXPECT_EQ(s().NextFoodTick, 180);
}

TEST_F(EngineTest, MealGrowsFifteenAndASecondMealRestartsTheGrowth) {
  laySnake({{10, 10}, {10, 11}, {10, 12}}, Up);
  s().Foods = {at(10, 9), at(10, 4), at(20, 20)};
  start();
  engine.gameClockTick(); // eats (10, 9)
  EXPECT_EQ(s().FoodsEaten, 1);
  EXPECT_EQ(s().GrowPending, 14) << "the first segment is added in the same tick";
  EXPECT_EQ(s().TailIdx, 3);
  EXPECT_EQ(shell.caption(Label::Length), "4");
  EXPECT_EQ(s().Body[3], at(10, 12)) << "the tail stays while the snake grows";
  // A meal also moves the food schedule: the next pair is due 90 ticks after the meal, here made
  // in tick 1.
  EXPECT_EQ(s().NextFoodTick, 1 + 90);
  EXPECT_EQ(s().FoodCount(), 2) << "food left on the field: none placed at once";
  EXPECT_EQ(s().Foods[0], at(10, 4)) << "the others keep their order";
  ticks(5); // eats (10, 4) five ticks later
  EXPECT_EQ(s().FoodsEaten, 2);
  // Without the turn the snake would run on into the top border. From (10, 4) the 14 ticks lead to
  // column 24, still short of the border at column 29.
  engine.steer(Steering::Right); // along row 4, away from the border
  ticks(14);
  EXPECT_EQ(s().Lives, 3);
  // The index starts at 2. Ticks 1 to 5 add five segments, then the second meal sets the pending
  // growth back to 15 and drops the 10 still open. That makes 22. If meals added up, 10 segments
  // would still be pending here.
  EXPECT_EQ(s().TailIdx, 2 + 5 + 15);
  EXPECT_EQ(s().GrowPending, 0);
}

// The only food is eaten, so the tick itself must place a new one without waiting for the
// schedule. The new food cannot lie on (10, 9), because the head is there now.
TEST_F(EngineTest, EatingTheLastFoodPlacesOneAtOnce) {
  laySnake({{10, 10}, {10, 11}, {10, 12}}, Up);
  s().Foods = {at(10, 9)};
  start();
  engine.gameClockTick();
  ASSERT_EQ(s().FoodCount(), 1);
  EXPECT_NE(s().Foods[0], at(10, 9));
}

TEST_F(EngineTest, MealsScoreByTheSpeedAndTheLabelRoundsHalvesToEven) {
  // At 100 ms a meal is worth 5.5: 6 after one, 16 after three (16.5).
  laySnake({{10, 10}, {10, 11}, {10, 12}}, Up);
  s().Foods = {at(10, 9), at(10, 8), at(10, 7), at(20, 20)};
  start();
  engine.gameClockTick();
  EXPECT_EQ(shell.caption(Label::Score), "6");
  ticks(2);
  // The score keeps its half and only the label is rounded. Adding up rounded meals would show 18
  // instead of 16.
  EXPECT_DOUBLE_EQ(s().Score, 16.5);
  EXPECT_EQ(shell.caption(Label::Score), "16");
  EXPECT_EQ(shell.caption(Label::Meals), "x 3");
}

// The tested points fall on a straight line that loses 0.09 points per millisecond: 10 at 50 ms,
// 5.5 at 100, 1 at 150 and -12.5 at 300. The tolerance at 150 ms allows for floating-point error.
TEST_F(EngineTest, SlowMealsLowerTheScore) {
  engine.setSpeed(300);
  EXPECT_DOUBLE_EQ(engine.foodPoints(), -12.5);
  engine.setSpeed(50);
  EXPECT_DOUBLE_EQ(engine.foodPoints(), 10.0);
  engine.setSpeed(150);
  EXPECT_NEAR(engine.foodPoints(), 1.0, 1e-12);
}

TEST_F(EngineTest, StepSoundPlaysOnlyWhileTheLengthChanges) {
  shell.switches.stepSound = true;
  // With this switch off the meal's own cue stays silent, so the step cue is the only one in the
  // list.
  shell.switches.allSounds = false; // the step sound has its own switch
  laySnake({{10, 10}, {10, 11}, {10, 12}}, Up);
  s().Foods = {at(10, 9), at(20, 20)};
  start();
  engine.gameClockTick();
  EXPECT_EQ(shell.cues, (std::vector<std::string>{"Sounds/Step.Wav"}));
  shell.cues.clear();
  // The meal left 14 segments pending. Clearing them ends the change of length, and with it the
  // sound.
  s().GrowPending = 0;
  engine.gameClockTick();
  EXPECT_TRUE(shell.cues.empty());
}

// A negative GrowPending is the number of segments still to lose. In the first tick the move
// itself frees (10, 10), and the shrinking then drops (10, 9) as well, so two cells turn to floor
// behind the snake.
TEST_F(EngineTest, ShrinkRemovesOneTailCellPerTickAndPaintsItAsFloor) {
  laySnake({{10, 5}, {10, 6}, {10, 7}, {10, 8}, {10, 9}, {10, 10}}, Up);
  s().Foods = {at(20, 20)};
  s().GrowPending = -2;
  start();
  engine.gameClockTick();
  EXPECT_EQ(s().TailIdx, 4);
  EXPECT_EQ(slot(10, 9), tiles::Floor) << "removed tail cell";
  engine.gameClockTick();
  EXPECT_EQ(s().TailIdx, 3);
  EXPECT_EQ(shell.caption(Label::Length), "4");
}

// The order of a tick's steps shows in the cues it plays.
struct OrderCase {
  const char* name;
  // Food and death are both put on (10, 9), the cell the head enters in the first tick, so one
  // tick can meet both.
  bool foodAhead;
  bool deathAhead;
  bool stepSound;
  // The whole list is compared, so a missing cue, an extra one or a changed order fails the case.
  std::vector<std::string> cues;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

class TickOrder : public EngineTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TickOrder, CuesFollowTheStepOrder) {
  const OrderCase& c = GetParam();
  shell.switches.stepSound = c.stepSound;
  laySnake({{10, 10}, {10, 11}, {10, 12}}, Up);
  // This distant food keeps the field from running empty when the other one is eaten, which would
  // place a new food in the same tick.
  s().Foods = {at(20, 20)};
  if (c.foodAhead) {
    s().Foods.insert(s().Foods.begin(), at(10, 9));
  }
  if (c.deathAhead) {
    s().DeathOn = true;
    s().DeathPos = at(10, 9);
  }
  start();
  engine.gameClockTick();
  EXPECT_EQ(shell.cues, c.cues) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TickOrder,
    ::testing::Values(
        OrderCase{"meal then growth", true, false, true, {"Sounds/Long.Wav", "Sounds/Step.Wav"}},
        // The food step comes before the collision test, and the growth step
        // then sees the new round, which has nothing pending.
        OrderCase{"meal then death", true, true, true, {"Sounds/Long.Wav", "Sounds/Death1.Wav"}},
        OrderCase{"death alone", false, true, false, {"Sounds/Death1.Wav"}}));

// The meal is counted first, then the death starts a new round. The new round clears the pending
// growth and the death item and lays three segments again, but FoodsEaten outlives it.
TEST_F(EngineTest, MealAndDeathOnOneCellCountTheMealAndCostALife) {
  laySnake({{10, 10}, {10, 11}, {10, 12}}, Up);
  s().Foods = {at(10, 9), at(20, 20)};
  s().DeathOn = true;
  s().DeathPos = at(10, 9);
  start();
  engine.gameClockTick();
  EXPECT_EQ(s().Lives, 2);
  EXPECT_EQ(s().FoodsEaten, 1);
  EXPECT_FALSE(s().DeathOn);
  EXPECT_EQ(s().GrowPending, 0);
  EXPECT_EQ(s().TailIdx, 2);
}

// The swapped keys still hold at a count of 1 and go back in the very tick that reaches 0, not in
// the one after.
TEST_F(EngineTest, DrugCountdownRestoresTheKeysAtTheEndOfTheTick) {
  s().DrugTicks = 2;
  s().KeyForUp = Steering::Down;
  s().KeyForDown = Steering::Up;
  start();
  engine.gameClockTick();
  EXPECT_EQ(s().DrugTicks, 1);
  EXPECT_EQ(s().KeyForUp, Steering::Down);
  engine.gameClockTick();
  EXPECT_EQ(s().DrugTicks, 0);
  EXPECT_EQ(s().KeyForUp, Steering::Up);
  EXPECT_EQ(s().KeyForDown, Steering::Down);
}

// Both engines must go through the same calls in the same order, with the same board and seed.
// That is why newGame is called on the twin as well.
TEST_F(EngineTest, SameSeedSameGame) {
  FakePorts other(30, 9);
  Engine twin(gamePorts(other), Board{30, 9}, 1u);
  twin.prepareStart();
  twin.prepareBoard();
  EXPECT_EQ(twin.state().Foods, s().Foods);
  EXPECT_EQ(twin.state().NextLifeTick, s().NextLifeTick);
  // A later round of the same game replays too.
  engine.newGame();
  twin.newGame();
  EXPECT_EQ(twin.state().Foods, s().Foods);
}

TEST(Random, StaysInRangeAndRepeatsFromItsSeed) {
  Random a;
  Random b;
  a.seed(42, 1);
  b.seed(42, 1);
  for (int i = 0; i < 1000; ++i) {
    // The bound runs through 1 to 37 and starts again: i = 36 gives 37, i = 37 gives 1. Both
    // generators must be asked with the same bound to stay in step.
    const int n = 1 + i % 37;
    const int value = a.R(n);
    EXPECT_EQ(value, b.R(n));
    EXPECT_GE(value, 0);
    EXPECT_LT(value, n);
  }
  // A bound of 0 is allowed and gives 0, the same as a bound of 1.
  EXPECT_EQ(a.R(0), 0);
  EXPECT_EQ(a.R(1), 0);
}

TEST(Random, SequenceIsPinnedByTheSeed) {
  // The mapping is our own and mt19937 and seed_seq are fixed by the language,
  // so these draws hold with any standard library.
  Random r;
  r.seed(7, 1);
  std::vector<int> draws;
  for (int i = 0; i < 8; ++i) {
    draws.push_back(r.R(30));
  }
  EXPECT_EQ(draws, (std::vector<int>{21, 23, 11, 27, 17, 10, 3, 19}));
  r.seed(12345u);
  EXPECT_EQ(r.R(1000), 690);
  r.seed(7, 2);
  // Two draws are packed into one number, 2123 for the pair 21 and 23. Draws stay below 30, so
  // different pairs never give the same number, and one draw that happens to agree does not fail
  // the test.
  EXPECT_NE(r.R(30) * 100 + r.R(30), 21 * 100 + 23) << "each round has its own sequence";
}

} // namespace
} // namespace zarn::testing
