// The headless replay: its command language and its JSON lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "HeldRules.h"
#include "program/GreedyPlay.h"
#include "program/Recording.h"
#include "replay/Replay.h"
#include "settings/Text.h"

#include <ostream>

namespace zarn {
namespace {

// What one run leaves behind: the value run() returned and the whole text of both output streams,
// so a test can look at them after the Replay is gone.
struct ReplayRun {
  int status;
  std::string out;
  std::string err;
};

// Runs a whole script through a Replay of its own. Options come by value, so filling in the seed
// does not touch the caller's copy. Seed 5 is used only when none is set; the positions and counts
// expected by the tests below hold for their seed alone.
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
  // An ASSERT, because the checks below index up to all[2]. Six script lines give three answers:
  // the comment, the empty line and the line of two spaces give none.
  ASSERT_EQ(all.size(), 3u);
  // The snake lies along row 26 from x 12 to x 14, which is three cells and agrees with length 3.
  EXPECT_NE(all[1].find("\"tick\":3,\"head\":[12,26],\"tail\":[14,26],\"length\":3,\"heading\":2"),
            std::string::npos)
      << all[1];
  // A pause shows in three fields at once: both clocks stand still and the paused flag is set.
  EXPECT_NE(all[2].find("\"clock1\":false,\"clock2\":false,\"paused\":true"), std::string::npos);
  // Taken from the answer to "key left", before any tick has run, so these are the labels of a
  // fresh game. The Russian text stands in the JSON as plain UTF-8, not as escapes.
  EXPECT_NE(all[0].find("\"labels\":{\"LScore\":\"0\",\"LHead\":\"x 3\",\"LLong\":\"x 0\","
                        "\"LabLon\":\"3\",\"Llev\":\"0 уровень\"}"),
            std::string::npos);
  EXPECT_NE(all[0].find("\"gate\":null"), std::string::npos);
}

TEST(Replay, CuesOfACommandAreListedWithIt) {
  // Up into the border: the death cue belongs to the tick that hits it.
  const ReplayRun run = replay("key up\ntick 25\ntick\n");
  EXPECT_NE(run.out.find("\"lives\":2"), std::string::npos);
  // The brackets are part of the search, so the death sound must be the only cue of its line.
  EXPECT_NE(run.out.find("\"cues\":[\"Sounds/Death1.Wav\"]"), std::string::npos);
}

// Each call builds a new Replay with seed 5, so nothing can carry over from one run to the other.
// The "new" at the end brings a restarted game into the comparison too.
TEST(Replay, SameSeedSameOutput) {
  const std::string script = "key left\ntick 40\nkey up\ntick 60\nnew\n";
  EXPECT_EQ(replay(script).out, replay(script).out);
}

struct BadInput {
  // It becomes part of the registered test name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  std::string name; // the test's name: ctest names hold no raw bytes
  std::string script;
  std::string error;           // the whole of standard error
  // Cases that fail on their first command leave this at 0.
  std::size_t linesBefore = 0; // JSON lines printed before the bad one
};

// GoogleTest finds this through the argument's namespace, so it must stay beside BadInput. Without
// it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadInput& c, std::ostream* os) {
  *os << c.name;
}

class ReplayErrors : public ::testing::TestWithParam<BadInput> {};

TEST_P(ReplayErrors, StopWithStatusTwoTheLineNumberAndAShortQuote) {
  const BadInput& c = GetParam();
  const ReplayRun run = replay(c.script);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, c.error);
  // Each answer ends in one line break, so counting breaks counts answers. Commands after the bad
  // one must add none: the two-megabyte case has a "tick" on either side of the bad line and
  // expects 1. The cast is there because std::count returns a signed number.
  EXPECT_EQ(static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\n')),
            c.linesBefore);
  // Some scripts hold bytes that are not UTF-8, such as a lone F6; neither stream may pass them on
  // raw.
  EXPECT_TRUE(isValidUtf8(run.out)) << "JSON text is UTF-8";
  EXPECT_TRUE(isValidUtf8(run.err));
}

// Far over the limit of 4096 bytes a line, to show that an overlong line is still reported with
// its number and a short quote.
const std::string longWord(2'000'000, 'x');

// A quote holds at most 80 characters of the line, and the three dots of a cut one stand outside
// the quotation marks. "jump " is 5 characters, so 75 x follow; "key " is 4, so 76 follow; "ключ "
// is 5 characters in 9 bytes and still leaves room for 75. Bytes that are control characters or
// not valid UTF-8 appear as \x and two hex digits, C2 9B included, though that pair is well-formed
// UTF-8. Tick counts are tried on both sides of the limit: 10000000 passes and 10000001 does not.
INSTANTIATE_TEST_SUITE_P(
    Commands, ReplayErrors,
    ::testing::Values(
        BadInput{"UnknownCommand", "jump\n", "zarn-replay: line 1: cannot understand \"jump\"\n"},
        BadInput{"KeyWithoutCode", "tick\nkey\n",
                 "zarn-replay: line 2: cannot understand \"key\"\n", 1},
        BadInput{"NegativeTicksAfterBlankAndComment", "\n# x\ntick -1\n",
                 "zarn-replay: line 3: cannot understand \"tick -1\"\n"},
        BadInput{"UnknownKeyName", "key sideways\n",
                 "zarn-replay: line 1: cannot understand \"key sideways\"\n"},
        BadInput{"PauseWithAWord", "pause now\n",
                 "zarn-replay: line 1: cannot understand \"pause now\"\n"},
        BadInput{"TicksBeyondTheLimit", "tick 10000000\ntick 10000001\n",
                 "zarn-replay: line 2: cannot understand \"tick 10000001\"\n", 1},
        BadInput{"NameNotUtf8", "name Bob\nname B\xF6rje\n",
                 "zarn-replay: line 2: name is not valid UTF-8: \"name B\\xf6rje\"\n", 1},
        BadInput{"NameWithAHalfCharacter", "name \xD0\n",
                 "zarn-replay: line 1: name is not valid UTF-8: \"name \\xd0\"\n"},
        BadInput{"ControlBytesAreEscaped", "jump\x1B[2J\t\"\\\xC2\x9B\n",
                 "zarn-replay: line 1: cannot understand "
                 "\"jump\\x1b[2J\\t\\\"\\\\\\xc2\\x9b\"\n"},
        BadInput{"LongLineQuotesEightyCharacters", "jump " + std::string(3000, 'x') + "\n",
                 "zarn-replay: line 1: cannot understand \"jump " + std::string(75, 'x') +
                     "\"...\n"},
        BadInput{"QuoteCountsCharactersNotBytes", "ключ " + std::string(100, 'x') + "\n",
                 "zarn-replay: line 1: cannot understand \"ключ " + std::string(75, 'x') +
                     "\"...\n"},
        BadInput{"LineOfTwoMegabytes", "tick\nkey " + longWord + "\ntick\n",
                 "zarn-replay: line 2: longer than 4096 bytes: \"key " + std::string(76, 'x') +
                     "\"...\n",
                 1}),
    [](const ::testing::TestParamInfo<BadInput>& param) { return param.param.name; });

// The Replay is built here and not through replay(), because the engine and the input stream are
// both looked at after the run.
TEST(Replay, CloseEndsTheRunAfterItsLineAndReadsNoFurther) {
  ReplayOptions options;
  options.seed = 5u;
  Replay r(options);
  std::istringstream in("key left\ntick 3\nclose\nkey up\ntick 5\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(r.run(in, out, err), 0);
  const std::string lines = out.str();
  // One line each for "key left", "tick 3" and "close".
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(r.engine().state().TickCount, 3);
  // The stream must stand right behind the "close" line; reading ahead would lose commands that
  // belong to whoever reads the stream next.
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "key up") << "the lines after close stay unread";
}

TEST(ReplayOptions, ParseAndReject) {
  std::string error;
  const char* good[] = {"zarn-replay", "--seed", "12", "--field", "40", "--speed", "50"};
  const auto options = parseReplayOptions(7, good, error);
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(*options->seed, 12u);
  EXPECT_EQ(options->field, 40);
  EXPECT_EQ(options->speed, 50);
  // In order: a seed that is no number, a field of zero, a negative speed and an option that does
  // not exist.
  const char* bad[][2] = {{"--seed", "x"}, {"--field", "0"}, {"--speed", "-3"}, {"--what", "1"}};
  for (const auto& pair : bad) {
    const char* argv[] = {"zarn-replay", pair[0], pair[1]};
    EXPECT_FALSE(parseReplayOptions(3, argv, error).has_value()) << pair[0];
  }
  // An unknown option says so, with or without a word after it.
  for (const int argc : {2, 3}) {
    // The array always has three words; argc decides how many the parser may see. With 2 the
    // option is the last word, and the error must still be about the unknown name, not about a
    // missing value.
    const char* argv[] = {"zarn-replay", "--what", "1"};
    EXPECT_FALSE(parseReplayOptions(argc, argv, error).has_value());
    EXPECT_EQ(error, "unknown option --what");
  }
  const char* last[] = {"zarn-replay", "--seed"};
  EXPECT_FALSE(parseReplayOptions(2, last, error).has_value());
  EXPECT_EQ(error, "missing value after --seed");
}

} // namespace
} // namespace zarn

namespace zarn {
namespace {

TEST(ReplayFame, FinishedGameAsksTheNameAndTakesItsPlace) {
  ReplayOptions options;
  options.seed = 1u;
  // Declared before the Replay so that it outlives it. Its maker has to be in the options before
  // the Replay is built; through rules.state() the test then sets the score by hand instead of
  // playing for it.
  HeldRules rules;
  options.makeRules = rules.maker();
  Replay r(options);
  // A score with a fraction, to show that the table holds a whole number: 42.4 is entered as 42.
  rules.state().Score = 42.4;
  ASSERT_TRUE(r.execute("name   Вася Пупкин-Длинноименный-Старший"));
  ASSERT_TRUE(r.execute("close"));
  // The spaces between the command and the name are dropped. "Вася Пупкин-" is 12 characters, so 8
  // more of the next word fit.
  EXPECT_EQ(r.fame().place(1).Name, "Вася Пупкин-Длинноим") << "cut at 20 characters";
  EXPECT_EQ(r.fame().place(1).Score, 42);
  EXPECT_NE(r.stateJson().find("\"fame\":[[\"Вася Пупкин-Длинноим\",42],[\"1. \",0]"),
            std::string::npos);
  // A new game with an equal score asks again and ranks above the older entry.
  ASSERT_TRUE(r.execute("name Петя"));
  // Must come before "new", which ends the game in progress and enters it with the score it has at
  // that moment. execute() still takes commands after "close"; it is run() that stops reading
  // there.
  rules.state().Score = 42;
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
    HeldRules rules;
    options.makeRules = rules.maker();
    Replay r(options);
    // A value no new game starts with, so finding 3 afterwards shows that the old game was
    // dropped.
    rules.state().Lives = 5;
    ASSERT_TRUE(r.execute(command));
    EXPECT_NE(r.stateJson().find(std::string("\"speedItem\":\"") + item + "\""), std::string::npos)
        << command;
    EXPECT_EQ(r.engine().state().Lives, 3) << "the game in progress ends";
  }
  ReplayOptions options;
  Replay r(options);
  EXPECT_FALSE(r.execute("speed 400")) << "beyond the dialog's scale";
}

// The replay reads its lines as a recording's are read: what one takes, the
// other takes.
TEST(Replay, UnderstandsExactlyTheLinesARecordingHolds) {
  const char* lines[] = {"key up",
                         "key 32",
                         "key -0",
                         "key +5",
                         "key 65536",
                         "key up down",
                         "tick",
                         "tick 0",
                         "tick -1",
                         "level 10",
                         "level 11",
                         "speed 20",
                         "speed 19",
                         "speed 150",
                         "name  Bob ",
                         "name",
                         "pause",
                         "pause x",
                         "new",
                         "seed 7",
                         "seed -1",
                         "field 20",
                         "fame 1 5 Ann Lee",
                         "fame 9 5",
                         "round 1 2 3 4 1",
                         "round 1 2 3 4",
                         "end 0 3 0 0",
                         "end 0 3 0",
                         "jump",
                         "Tick",
                         "# a note",
                         "  ",
                         "close",
                         "close now"};
  for (const char* line : lines) {
    // A fresh Replay for every line, so that a "close" or a changed setting cannot affect how the
    // next line is taken.
    Replay r({});
    std::string error;
    // A line also counts as read when the parser gives no command but leaves the error empty, so
    // blank lines and comments are not taken for bad ones. The error must start empty for each
    // line, or text from an earlier one would spoil this test.
    const bool read = parseRecordedCommand(line, error) || error.empty();
    EXPECT_EQ(r.execute(line), read) << line;
  }
}

TEST(Replay, AnEndIsCheckedAgainstThePlaceTheLastGameTook) {
  ReplayOptions options;
  options.seed = 5u;
  Replay r(options);
  ASSERT_TRUE(r.execute("name Bob"));
  ASSERT_TRUE(test::playOneGame(r.program(), r.shell(), "Bob"));
  // A reference, not a copy: the lambda below reads the state anew at each call, so after the
  // second game it builds its line from that game's values.
  const GameState& s = r.engine().state();
  // Builds an "end" line that is right in score, lives and level, so only the place given can
  // cause a mismatch. The place is "0" for none, or a number and the name.
  const auto end = [&s](const std::string& place) {
    return "end " + std::to_string(s.LastScore) + " " + std::to_string(s.Lives) + " " +
           std::to_string(s.Level) + " " + place;
  };
  ASSERT_EQ(r.fame().place(1), (FameEntry{"Bob", s.LastScore})) << "the game must take place 1";
  ASSERT_TRUE(r.execute(end("1 Bob")));
  EXPECT_EQ(r.endMismatch(), "");
  // The command is accepted although it does not agree with the game; the disagreement is told by
  // endMismatch() alone.
  ASSERT_TRUE(r.execute(end("0")));
  EXPECT_NE(r.endMismatch(), "") << "the game took a place";
  // A game without points takes none, whatever the one before it took.
  for (const char* command : {"new", "key left", "tick 2", "close"}) {
    ASSERT_TRUE(r.execute(command)) << command;
  }
  ASSERT_EQ(s.LastScore, 0);
  ASSERT_TRUE(r.execute(end("0")));
  // Empty again: an "end" that agrees clears the mismatch left by the one before.
  EXPECT_EQ(r.endMismatch(), "");
}

// A game made before steering had a type of its own, on a small field where
// the drug is taken three times: the keys mix as they did then, the turns
// taken under them land where they did, and the game ends where it did.
TEST(Replay, TheDrugMixesTheKeysAsRecordingsMadeBeforeSay) {
  // Each pair: a key (u, d, l, r) and the ticks after it.
  const std::string steps =
      "u2 r1 d2 u2 d2 d2 l2 d1 u2 d1 u1 l2 l1 d1 d2 l1 r1 u2 u2 d2 u2 r1 l2 u1 u1 r1 r1 r1 l1 u1 "
      "r2 u2 u1 r1 d1 d2 d2 u2 l1 r1 l1 u1 d1 r1 l1 d2 r1 l2 u1 d1 u1 r1 u1 u1 u1 r2 u1 r1 r1 l1 "
      "l1 l2 d2 d1 l1 r2 r1 l1 l2 u1 r2 l1 r1 u1 u2 d1 l2 r1 d1 d1";
  std::string script;
  std::istringstream pairs(steps);
  // Turns "u2" into "key up" and "tick 2", each on its own line.
  for (std::string pair; pairs >> pair;) {
    const char* names[] = {"up", "down", "left", "right"};
    // The letters must stand in the same order as the names above: 'l' is at index 2, which is
    // "left".
    const std::size_t which = std::string("udlr").find(pair[0]);
    script += std::string("key ") + names[which] + "\ntick " + pair.substr(1) + "\n";
  }
  ReplayOptions options;
  // Too large for a signed 32-bit integer. Being set, it also keeps replay() from putting in its
  // usual 5.
  options.seed = 3990308362u;
  options.field = 8;
  const ReplayRun run = replay(script, options);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> assignments;
  std::istringstream lines(run.out);
  std::string last;
  // The copy into last is made after the body, so when the loop ends last holds the final line and
  // not an empty one.
  for (std::string line; std::getline(lines, line); last = line) {
    const std::size_t at = line.find("\"keys\":[");
    ASSERT_NE(at, std::string::npos);
    // The 8 is the length of "keys":[ with its quotes, so the cut begins at the first number and
    // stops before the closing bracket, giving for example 38,40,37,39.
    const std::string keys = line.substr(at + 8, line.find(']', at) - at - 8);
    // Only a change from the line before is noted. A return to an earlier order therefore gets its
    // own entry, as the third expected one does, being equal to the first.
    if (assignments.empty() || assignments.back() != keys) {
      assignments.push_back(keys);
    }
  }
  EXPECT_EQ(assignments, (std::vector<std::string>{"38,40,37,39", "39,38,37,40", "38,40,37,39",
                                                   "39,40,38,37", "37,40,39,38"}));
  // The script asks for more than 80 ticks and the last line says 17, so this field is not the sum
  // of the tick commands.
  EXPECT_NE(last.find("\"tick\":17,\"head\":[4,5],\"tail\":[4,3],\"length\":11,\"heading\":1"),
            std::string::npos)
      << last;
  EXPECT_NE(last.find("\"score\":115.5,\"lives\":2"), std::string::npos) << last;
  EXPECT_NE(last.find("\"drugTicks\":24"), std::string::npos) << last;
}

} // namespace
} // namespace zarn
