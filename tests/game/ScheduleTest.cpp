// The random times of the special items and of the drug: every draw lies in
// its range, and over many draws both ends of the range come up.
#include "EngineFixture.h"

#include <algorithm>
#include <limits>
#include <ostream>

namespace zarn::testing {
namespace {

// The smallest and largest value seen; equal to a range once both ends came up
// and nothing fell outside.
struct Span {
  int lo = std::numeric_limits<int>::max();
  int hi = std::numeric_limits<int>::min();
  void add(int value) {
    lo = std::min(lo, value);
    hi = std::max(hi, value);
  }
  friend bool operator==(const Span&, const Span&) = default;
};

void PrintTo(const Span& span, std::ostream* os) {
  *os << span.lo << ".." << span.hi;
}

// Enough draws that a missed end of a 70-value range is out of the question.
constexpr int Draws = 2000;
constexpr std::int32_t Never = std::numeric_limits<std::int32_t>::max();

struct ScheduleCase {
  const char* kind;
  bool GameState::*on;
  std::int32_t GameState::*next;
  Span first;   // the round start's draw
  Span onTime;  // ticks on the field
  Span offTime; // ticks away before the next arrival
};

void PrintTo(const ScheduleCase& c, std::ostream* os) {
  *os << c.kind;
}

class Schedule : public EngineTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(Schedule, FirstArrivalInARoundCoversItsRange) {
  const ScheduleCase& c = GetParam();
  Span first;
  for (int round = 0; round < Draws; ++round) {
    engine.startRound();
    first.add(s().*c.next);
  }
  EXPECT_EQ(first, c.first);
}

TEST_P(Schedule, StaysAndAbsencesCoverTheirRanges) {
  const ScheduleCase& c = GetParam();
  s().NextDeathTick = s().NextLifeTick = s().NextShotTick = s().NextDrugTick = Never;
  start();
  Span onTime;
  Span offTime;
  for (int tick = 0; tick < 2 * Draws; ++tick) {
    // The head always steps onto (10, 9), a cell no item can be placed on in
    // that tick, so nothing is taken and nothing ends the round.
    laySnake({{10, 10}, {10, 11}, {10, 12}}, Up);
    // Due at once: every tick brings an arrival or a departure.
    s().*c.next = s().TickCount + 1;
    const bool wasOn = s().*c.on;
    engine.gameClockTick();
    ASSERT_NE(s().*c.on, wasOn) << "tick " << s().TickCount;
    (wasOn ? offTime : onTime).add(s().*c.next - s().TickCount);
  }
  EXPECT_EQ(s().Lives, 3);
  EXPECT_EQ(onTime, c.onTime);
  EXPECT_EQ(offTime, c.offTime);
}

INSTANTIATE_TEST_SUITE_P(
    Items, Schedule,
    ::testing::Values(
        ScheduleCase{
            "Death", &GameState::DeathOn, &GameState::NextDeathTick, {0, 29}, {30, 59}, {5, 9}},
        ScheduleCase{
            "Life", &GameState::LifeOn, &GameState::NextLifeTick, {0, 9}, {10, 19}, {70, 139}},
        ScheduleCase{
            "Shot", &GameState::ShotOn, &GameState::NextShotTick, {10, 39}, {20, 49}, {80, 109}},
        ScheduleCase{
            "Drug", &GameState::DrugOn, &GameState::NextDrugTick, {0, 29}, {30, 59}, {50, 99}}),
    [](const ::testing::TestParamInfo<ScheduleCase>& item) { return item.param.kind; });

TEST_F(EngineTest, DrugCountdownCoversItsRange) {
  s().DrugPos = s().Body[0];
  Span drawn;
  for (int i = 0; i < Draws; ++i) {
    engine.takeDrug();
    drawn.add(s().DrugTicks);
  }
  EXPECT_EQ(drawn, (Span{15, 29}));
}

} // namespace
} // namespace zarn::testing
