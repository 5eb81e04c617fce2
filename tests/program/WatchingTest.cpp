// The watch on its own, against a fake of the program it plays in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "program/Recording.h"
#include "program/Watching.h"

namespace zarn {
namespace {

// Records what the watch asks of its program, in order.
struct FakeHost : WatchHost, GameSetUp {
  bool russian() const override { return false; }
  const Settings& settings() const override { return settingsInForce; }
  // The question is logged as well as answered, so a test can tell a field that was asked about
  // from one that was laid.
  bool acceptBoardSize(const BoardSpec& spec) override {
    calls.push_back("ask field " + std::to_string(spec.fieldSize));
    return acceptLarger;
  }
  void watchBegins(const std::string& file) override { calls.push_back("begins " + file); }
  void watchEnds() override { calls.push_back("ends"); }
  // The test sets this by hand, which decides whether the watch waits for ticks or must ask for a
  // wake.
  bool clocksRunning() const override { return running; }
  void wakeAfter(int milliseconds) override { wakes.push_back(milliseconds); }
  // One object plays both roles, so the host's events and the recording's commands land in a
  // single list and their order can be checked.
  GameSetUp& setUp() override { return *this; }
  void rulesKey(Steering key) override {
    // The key is logged by the code a recording uses for it, so the entry reads like the line it
    // came from.
    calls.push_back("key " + std::to_string(recordedKeyCode(key)));
  }
  void rulesPause() override { calls.emplace_back("pause"); }
  void rulesNewGame() override { calls.emplace_back("new"); }
  void rulesClose() override { calls.emplace_back("close"); }
  void rulesLevel(int level) override { calls.push_back("level " + std::to_string(level)); }
  void rulesSpeed(int ms) override { calls.push_back("speed " + std::to_string(ms)); }
  void useRoundSeed(std::uint32_t seed) override {
    calls.push_back("seed " + std::to_string(seed));
  }
  bool useField(int fieldSize) override {
    calls.push_back("field " + std::to_string(fieldSize));
    return true;
  }
  void setFamePlace(int place, const FameEntry&) override {
    calls.push_back("fame " + std::to_string(place));
  }
  void layRound(int, int, int, int, bool) override { calls.emplace_back("round"); }

  Settings settingsInForce;
  bool acceptLarger = true;
  bool running = false;
  std::vector<std::string> calls;
  // Kept apart from the calls because a test clears the wakes while still needing the full list of
  // calls.
  std::vector<int> wakes;
};

// The opening lines lay out a complete game, so a body needs only what happens in it. They are
// played too and appear among the host's calls.
std::string recording(const std::string& body) {
  return recordingFirstLine() + "\nfield 30\nspeed 100\nlevel 0\nseed 5\nround 0 0 0 0 1\n" + body;
}

// Three answers are told apart: no value means the watch began, a text is the reason for a
// refusal, and an empty text means that the player declined.
TEST(WatchingTest, AnUnreadableRecordingOrADeclinedFieldChangesNothing) {
  FakeHost host;
  Watching watch(host);
  const std::optional<std::string> bad = watch.start("not a recording", "x.zarn");
  ASSERT_TRUE(bad);
  EXPECT_NE(*bad, "");
  host.acceptLarger = false;
  const std::string larger = recordingFirstLine() + "\nfield 60\nspeed 100\ntick 1\n";
  EXPECT_EQ(watch.start(larger, "big.zarn"), std::string()) << "declined: nothing more to say";
  // The question is the only call: the field is asked about before the watch takes over, so a No
  // leaves nothing to undo.
  EXPECT_EQ(host.calls, std::vector<std::string>{"ask field 60"});
  EXPECT_FALSE(watch.active());
}

TEST(WatchingTest, PlaysAtThePlayersPaceAndGivesTheWindowBackAtItsEnd) {
  FakeHost host;
  Watching watch(host);
  ASSERT_EQ(watch.start(recording("key 37\ntick 3\nname Ann\n"), "game-000012.zarn"), std::nullopt);
  EXPECT_TRUE(watch.active());
  EXPECT_EQ(watch.name(), "game-000012.zarn");
  // A board build is a batch of its own: the window has a turn after it.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"begins game-000012.zarn", "field 30"}));
  // A wake after 0 milliseconds means go on at the next turn. Until then the watch holds back
  // ticks.
  EXPECT_EQ(host.wakes, std::vector<int>{0});
  EXPECT_TRUE(watch.holdsTicks());
  watch.wake();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"begins game-000012.zarn", "field 30",
                                                  "speed 100", "level 0", "seed 5", "round"}));
  // The game stands: the key waits as the player once did.
  EXPECT_EQ(host.wakes, (std::vector<int>{0, 700}));
  // The key starts the clocks, which bring the ticks; the watch goes on
  // after the last.
  host.running = true;
  host.wakes.clear();
  watch.wake();
  EXPECT_EQ(host.calls.back(), "key 37");
  // The body says "tick 3": the first two ticks ask for no wake, and the third lets the watch read
  // on to the name straight away.
  watch.ticked();
  watch.ticked();
  EXPECT_TRUE(host.wakes.empty()) << "the clocks bring the ticks";
  watch.ticked();
  EXPECT_EQ(watch.takeName(), "Ann");
  EXPECT_EQ(watch.takeName(), std::nullopt) << "once";
  // The end stands a while, then the window is the player's again.
  EXPECT_EQ(host.wakes.back(), 2500);
  EXPECT_TRUE(watch.active());
  watch.wake();
  EXPECT_FALSE(watch.active());
  EXPECT_EQ(host.calls.back(), "ends");
  // The watch has already ended, so this stop must not tell the host a second time.
  watch.stop();
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "ends"), 1) << "ends once";
}

TEST(WatchingTest, ALongRecordingGivesTheWindowATurnAndHoldsTheClocksMeanwhile) {
  FakeHost host;
  host.running = true;
  Watching watch(host);
  std::string body;
  for (int i = 0; i < 100; ++i) {
    body += "pause\n";
  }
  ASSERT_EQ(watch.start(recording(body)), std::nullopt);
  // Each command here is cheap, so what is tested is the limit on how many are played in one turn.
  // The first turn plays some of the 100 pauses but not all, and the second leaves no ticks held.
  watch.wake(); // the board's turn
  EXPECT_EQ(host.wakes.back(), 0) << "a turn for the window";
  EXPECT_TRUE(watch.holdsTicks());
  const auto pauses = std::count(host.calls.begin(), host.calls.end(), "pause");
  EXPECT_GT(pauses, 0);
  EXPECT_LT(pauses, 100);
  watch.wake();
  EXPECT_FALSE(watch.holdsTicks());
  watch.stop();
  EXPECT_EQ(host.calls.back(), "ends");
}

} // namespace
} // namespace zarn
