// The headless replay: its command language and its JSON lines.
#include <gtest/gtest.h>

#include <sstream>

#include "replay/Replay.h"

#include <ostream>

namespace zarn {
namespace {

struct ReplayRun {
  int status;
  std::string out;
  std::string err;
};

ReplayRun replay(const std::string& script, ReplayOptions options = {}) {
  if (!options.seed) {
    options.seed = 5u;
  }
  Replay r(options);
  std::istringstream in(script);
  std::ostringstream out;
  std::ostringstream err;
  const int status = r.run(in, out, err);
  return {status, out.str(), err.str()};
}

TEST(Replay, OneJsonLinePerCommandSkippingBlanksAndComments) {
  const ReplayRun run = replay("# start\n\nkey left\ntick 3\n  \npause\n");
  EXPECT_EQ(run.status, 0);
  std::istringstream lines(run.out);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) {
    all.push_back(line);
  }
  ASSERT_EQ(all.size(), 3u);
  EXPECT_NE(all[1].find("\"tick\":3,\"head\":[12,26],\"tail\":[14,26],\"length\":3,\"heading\":2"),
            std::string::npos)
      << all[1];
  EXPECT_NE(all[2].find("\"clock1\":false,\"clock2\":false,\"paused\":true"), std::string::npos);
  EXPECT_NE(all[0].find("\"labels\":{\"LScore\":\"0\",\"LHead\":\"x 3\",\"LLong\":\"x 0\","
                        "\"LabLon\":\"3\",\"Llev\":\"0 уровень\"}"),
            std::string::npos);
  EXPECT_NE(all[0].find("\"gate\":null"), std::string::npos);
}

TEST(Replay, CuesOfACommandAreListedWithIt) {
  // Up into the border: the death cue belongs to the tick that hits it.
  const ReplayRun run = replay("key up\ntick 25\ntick\n");
  EXPECT_NE(run.out.find("\"lives\":2"), std::string::npos);
  EXPECT_NE(run.out.find("\"cues\":[\"Sounds/Death1.Wav\"]"), std::string::npos);
}

TEST(Replay, SameSeedSameOutput) {
  const std::string script = "key left\ntick 40\nkey up\ntick 60\nnew\n";
  EXPECT_EQ(replay(script).out, replay(script).out);
}

struct BadLine {
  std::string script;
  std::string lineNumber;
};

void PrintTo(const BadLine& c, std::ostream* os) {
  *os << "line " << c.lineNumber;
}

class ReplayErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ReplayErrors, StopWithStatusTwoAndTheLineNumber) {
  const ReplayRun run = replay(GetParam().script);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("line " + GetParam().lineNumber), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Commands, ReplayErrors,
                         ::testing::Values(BadLine{"jump\n", "1"}, BadLine{"tick\nkey\n", "2"},
                                           BadLine{"\n# x\ntick -1\n", "3"},
                                           BadLine{"key sideways\n", "1"},
                                           BadLine{"pause now\n", "1"},
                                           BadLine{"tick 99999999999\n", "1"}));

TEST(ReplayOptions, ParseAndReject) {
  std::string error;
  const char* good[] = {"zarn-replay", "--seed", "12", "--field", "40", "--speed", "50"};
  const auto options = parseReplayOptions(7, good, error);
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(*options->seed, 12u);
  EXPECT_EQ(options->field, 40);
  EXPECT_EQ(options->speed, 50);
  const char* bad[][2] = {{"--seed", "x"}, {"--field", "0"}, {"--speed", "-3"}, {"--what", "1"}};
  for (const auto& pair : bad) {
    const char* argv[] = {"zarn-replay", pair[0], pair[1]};
    EXPECT_FALSE(parseReplayOptions(3, argv, error).has_value()) << pair[0];
  }
}

} // namespace
} // namespace zarn

namespace zarn {
namespace {

TEST(ReplayFame, FinishedGameAsksTheNameAndTakesItsPlace) {
  ReplayOptions options;
  options.seed = 1u;
  Replay r(options);
  r.engine().state().Score = 42.4;
  ASSERT_TRUE(r.execute("name   Вася Пупкин-Длинноименный-Старший"));
  ASSERT_TRUE(r.execute("close"));
  EXPECT_EQ(r.fame().place(1).Name, "Вася Пупкин-Длинноим") << "cut at 20 characters";
  EXPECT_EQ(r.fame().place(1).Score, 42);
  EXPECT_NE(r.stateJson().find("\"fame\":[[\"Вася Пупкин-Длинноим\",42],[\"1. \",0]"),
            std::string::npos);
  // A new game with an equal score asks again and ranks above the older entry.
  ASSERT_TRUE(r.execute("name Петя"));
  r.engine().state().Score = 42;
  ASSERT_TRUE(r.execute("new"));
  EXPECT_EQ(r.fame().place(1).Name, "Петя");
  EXPECT_EQ(r.fame().place(2).Name, "Вася Пупкин-Длинноим");
}

TEST(ReplaySpeed, PresetsAndTheDialogMarkTheirItemAndEndTheGame) {
  const std::pair<const char*, const char*> cases[] = {
      {"speed 150", "Vel1"}, {"speed 100", "Vel2"}, {"speed 50", "Vel3"}, {"speed 75", "VelMore"}};
  for (const auto& [command, item] : cases) {
    ReplayOptions options;
    options.seed = 1u;
    Replay r(options);
    r.engine().state().Lives = 5;
    ASSERT_TRUE(r.execute(command));
    EXPECT_NE(r.stateJson().find(std::string("\"speedItem\":\"") + item + "\""), std::string::npos)
        << command;
    EXPECT_EQ(r.engine().state().Lives, 3) << "the game in progress ends";
  }
  ReplayOptions options;
  Replay r(options);
  EXPECT_FALSE(r.execute("speed 400")) << "beyond the dialog's scale";
}

} // namespace
} // namespace zarn
