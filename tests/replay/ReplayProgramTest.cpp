// The real zarn-replay program, driven as a bot or a test harness drives it:
// one command, then a wait for its line.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ReplayProcess.h"

namespace zarn {
namespace {

using namespace std::chrono_literals;

// Far above any answer's time, far below a hung test's.
constexpr auto Deadline = 5s;

TEST(ReplayProgram, AnswersEachCommandBeforeTheNextIsSent) {
  test::ReplayProcess replay({"--seed", "5"});
  ASSERT_TRUE(replay.started());
  // More commands than the output's buffer holds lines, so none is answered
  // only because the buffer filled.
  const std::string commands[] = {"key left", "tick",     "tick 3",   "pause",  "key up",
                                  "tick 2",   "# a note", "level 3",  "key 37", "tick",
                                  "new",      "tick 5",   "key down", "tick",   "pause",
                                  "pause",    "tick 40",  "key up",   "tick 2", "speed 50"};
  int answered = 0;
  for (const std::string& command : commands) {
    ASSERT_TRUE(replay.send(command + "\n"));
    if (command.starts_with('#')) {
      continue; // a comment has no line; the next command's answer shows it was read
    }
    const std::optional<std::string> line = replay.line(Deadline);
    ASSERT_TRUE(line) << "no answer to \"" << command << "\" within 5 s, after " << answered
                      << " answers";
    EXPECT_TRUE(line->starts_with("{\"tick\":")) << *line;
    ++answered;
  }
  // Two commands in one write: both are answered, though the second was
  // already waiting when the first ran.
  ASSERT_TRUE(replay.send("tick\ntick\n"));
  EXPECT_TRUE(replay.line(Deadline));
  EXPECT_TRUE(replay.line(Deadline));
  // A command with the start of the next in the same write: its answer does
  // not wait for the rest of that line.
  ASSERT_TRUE(replay.send("tick\nti"));
  EXPECT_TRUE(replay.line(Deadline)) << "the answer waited for the next line";
  ASSERT_TRUE(replay.send("ck\n"));
  EXPECT_TRUE(replay.line(Deadline));
  EXPECT_EQ(replay.finish(Deadline), 0) << replay.err();
  EXPECT_EQ(replay.out(), "") << "no line beyond one a command";
}

TEST(ReplayProgram, ABadCommandIsReportedAtOnceAndEndsTheProgram) {
  test::ReplayProcess replay({"--seed", "5"});
  ASSERT_TRUE(replay.started());
  ASSERT_TRUE(replay.send("tick\n"));
  ASSERT_TRUE(replay.line(Deadline));
  ASSERT_TRUE(replay.send("jump\n"));
  // The input stays open: the program ends of itself.
  EXPECT_EQ(replay.line(Deadline), std::nullopt);
  EXPECT_EQ(replay.err(), "zarn-replay: line 2: cannot understand \"jump\"\n");
  EXPECT_EQ(replay.finish(Deadline), 2);
}

// The last JSON line of a whole run of `commands`.
std::string lastState(const std::string& commands) {
  test::ReplayProcess replay({"--seed", "11"});
  EXPECT_TRUE(replay.send(commands));
  EXPECT_EQ(replay.finish(Deadline), 0) << replay.err();
  const std::string& out = replay.out();
  const std::size_t last = out.rfind('\n', out.size() >= 2 ? out.size() - 2 : 0);
  return last == std::string::npos ? out : out.substr(last + 1);
}

TEST(ReplayProgram, AHallOfFameNameKeepsTwentyCharactersAndLosesTheTwentyFirst) {
  // Characters, not bytes: two bytes each.
  std::string twenty;
  for (int i = 0; i < 20; ++i) {
    twenty += "Ж";
  }
  std::string lowTable;
  for (int k = 1; k <= 8; ++k) {
    lowTable += "fame " + std::to_string(k) + " -100 x\n";
  }
  // A game that eats (seed 11), at the top of a table below zero.
  const std::string game = "key up\ntick 20\nclose\n";
  const std::pair<const char*, std::string> cases[] = {
      {"a table's name of 20", "fame 1 5 " + twenty + "\n"},
      {"a table's name of 21", "fame 1 5 " + twenty + "Я\n"},
      {"an entry's name of 20", lowTable + "name " + twenty + "\n" + game},
      {"an entry's name of 21", lowTable + "name " + twenty + "Я\n" + game},
  };
  for (const auto& [what, commands] : cases) {
    SCOPED_TRACE(what);
    const std::string state = lastState(commands);
    EXPECT_NE(state.find("\"fame\":[[\"" + twenty + "\","), std::string::npos) << state;
  }
}

} // namespace
} // namespace zarn
