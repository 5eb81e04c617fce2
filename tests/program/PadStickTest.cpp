// The left stick: one press a push, however it wobbles on its way, in every
// direction.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "program/PadSteering.h"

namespace zarn {

// Failures name the actions (found by argument lookup, so outside the
// unnamed namespace).
inline void PrintTo(PadAction action, std::ostream* os) {
  const char* names[] = {"None", "Up", "Down", "Left", "Right", "Pause", "StartGame"};
  *os << names[static_cast<int>(action)];
}

namespace {

constexpr int Enter = PadSteering::Enter;
constexpr int Leave = PadSteering::Leave;

struct StickDirection {
  const char* name;
  PadAction action;
  // Where a push of `amount` puts the stick.
  std::pair<int, int> (*at)(int amount);
};

void PrintTo(const StickDirection& d, std::ostream* os) {
  *os << d.name;
}

class PadStick : public ::testing::TestWithParam<StickDirection> {
protected:
  // The actions of a run of stick positions along the direction, one for
  // each; a little sideways drift rides along, as a thumb gives it.
  std::vector<PadAction> push(std::initializer_list<int> amounts) {
    std::vector<PadAction> out;
    for (const int amount : amounts) {
      const auto [x, y] = GetParam().at(amount);
      out.push_back(steering.stick(x, y));
    }
    return out;
  }

  PadSteering steering;
};

constexpr PadAction None = PadAction::None;

TEST_P(PadStick, HeldIsOnePress) {
  const PadAction a = GetParam().action;
  EXPECT_EQ(push({0, Enter, Enter + 1, 20000, 32000, 32767, 32767, 26000}),
            (std::vector<PadAction>{None, None, a, None, None, None, None, None}))
      << "a press only beyond the pressed line, then none while held";
}

TEST_P(PadStick, BackIntoTheBandNeitherPressesAgainNorChatters) {
  const PadAction a = GetParam().action;
  // Between the let-go line and the pressed line the stick is still held,
  // however often it crosses the pressed line again.
  EXPECT_EQ(push({32767, Enter, Leave, 12000, 20000, Leave, 30000, 9000, Enter + 1, Leave}),
            (std::vector<PadAction>{a, None, None, None, None, None, None, None, None, None}));
}

TEST_P(PadStick, LetGoAndPushedAgainIsASecondPress) {
  const PadAction a = GetParam().action;
  EXPECT_EQ(push({32767, Leave - 1, 32767, 12000, 0, 20000}),
            (std::vector<PadAction>{a, None, a, None, None, a}));
}

INSTANTIATE_TEST_SUITE_P(Directions, PadStick,
                         ::testing::Values(StickDirection{"Up", PadAction::Up,
                                                          [](int amount) {
                                                            return std::pair{amount / 10, -amount};
                                                          }},
                                           StickDirection{"Down", PadAction::Down,
                                                          [](int amount) {
                                                            return std::pair{-amount / 10, amount};
                                                          }},
                                           StickDirection{"Left", PadAction::Left,
                                                          [](int amount) {
                                                            return std::pair{-amount, amount / 10};
                                                          }},
                                           StickDirection{"Right", PadAction::Right,
                                                          [](int amount) {
                                                            return std::pair{amount, -amount / 10};
                                                          }}),
                         [](const ::testing::TestParamInfo<StickDirection>& param) {
                           return param.param.name;
                         });

} // namespace
} // namespace zarn
