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

} // namespace
} // namespace zarn
