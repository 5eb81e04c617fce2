// zarn-replay --play as a shell sees it: its exit status is what lets a
// recording prove its score.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "program/GreedyPlay.h"
#include "program/Program.h"
#include "program/Recording.h"
#include "program/RecordingStore.h"
#include "replay/FakeShell.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

// Runs the built replay program through a shell and checks its exit status: 0 when a recording
// reaches the end it states, 3 when the end line differs from what the replay reached, 2 when the
// file cannot be read as a recording. Each suite first records one game in-process into a static
// string that its tests share. The setup of each test parses the end line, and the test then
// writes the text, whole or altered, to a file and plays it.
struct Played {
  int status = -1;
  std::string err;
};

// Runs the built program on `file`; the folder takes its standard error.
Played play(const test::TempDir& dir, const std::string& file) {
  const std::string err = (dir / "stderr").string();
  const std::string command =
      std::string("'") + ZARN_REPLAY_PROGRAM + "' --play '" + file + "' >/dev/null 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  Played out;
  // -1 stands for no exit status at all: system could not start a child, or the shell did not exit
  // normally. No test expects -1, so such a run fails.
  out.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  out.err = test::readBytes(dir / "stderr");
  return out;
}

// One game played through the core to its end, as the window records it.
class PlayStatus : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    test::TempDir dir;
    FakeShell shell{30, 9};
    std::uint32_t seed = 99;
    // Unsigned arithmetic wraps at 32 bits, so the clock yields the same sequence on every run;
    // starting from 99 the first value is 796147628.
    shell.clockSource = [&seed] { return seed = seed * 2654435761u + 12345u; };
    ProgramOptions options;
    options.settingsFile = dir / "Zarn.ini";
    options.recordingsFolder = dir / "games";
    Program program(shell.programPorts(), options);
    program.start();
    if (!test::playOneGame(program, shell, "Bob")) {
      return;
    }
    const auto games = RecordingStore(dir / "games").list();
    // With no game or several in the folder, recording_ stays null and SetUp fails each test.
    if (games.size() == 1) {
      recording_ =
          std::make_unique<std::string>(test::readBytes(dir / "games" / games[0].fileName));
    }
  }
  static void TearDownTestSuite() { recording_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(recording_) << "no game was recorded";
    // end_ is the index of the line break before the last end line, so the line itself starts at
    // end_ + 1. With end_ at 100 and the next break at 115, the length below is 115 - 100 - 1 =
    // 14.
    end_ = recording_->rfind("\nend ");
    ASSERT_NE(end_, std::string::npos) << *recording_;
    std::string error;
    const auto line = recording_->substr(end_ + 1, recording_->find('\n', end_ + 1) - end_ - 1);
    const std::optional<RecordedCommand> parsed = parseRecordedCommand(line, error);
    ASSERT_TRUE(parsed) << error;
    recordedEnd = *parsed;
    ASSERT_GT(recordedEnd.numbers[3], 0) << "the game must take a place to test its entry";
  }

  // The recording with its end line replaced.
  std::string endingWith(const RecordedCommand& end) const {
    return recording_->substr(0, end_ + 1) + formatRecordedCommand(end) + "\n";
  }

  Played playText(const std::string& text) {
    test::writeBytes(dir / "game.zarn", text);
    return play(dir, (dir / "game.zarn").string());
  }

  static std::unique_ptr<std::string> recording_;
  std::size_t end_ = 0;
  RecordedCommand recordedEnd;
  test::TempDir dir;
};

std::unique_ptr<std::string> PlayStatus::recording_;

TEST_F(PlayStatus, ARecordingThatReachesItsEndAsWrittenEndsWithZero) {
  const Played played = playText(*recording_);
  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.err, "");
  // The same end written out again must still pass; otherwise a status of 3 in the tests below
  // could come from the rewriting and not from the change.
  EXPECT_EQ(playText(endingWith(recordedEnd)).status, 0)
      << "the end line as the language writes it";
}

struct EndChange {
  const char* name;
  void (*change)(RecordedCommand& end);
};

void PrintTo(const EndChange& c, std::ostream* os) {
  *os << c.name;
}

class PlayStatusEnd : public PlayStatus, public ::testing::WithParamInterface<EndChange> {};

TEST_P(PlayStatusEnd, AnEndThatDiffersInOnePartEndsWithThree) {
  RecordedCommand end = recordedEnd;
  GetParam().change(end);
  ASSERT_NE(end, recordedEnd);
  const Played played = playText(endingWith(end));
  EXPECT_EQ(played.status, 3) << formatRecordedCommand(end);
  EXPECT_NE(played.err, "") << "and says how";
}

// Lives and Level choose by the recorded value, so the result differs for any game: 3 lives become
// 2, any other count becomes 3.
INSTANTIATE_TEST_SUITE_P(
    Parts, PlayStatusEnd,
    ::testing::Values(
        EndChange{"Score", [](RecordedCommand& e) { e.numbers[0] += 1; }},
        EndChange{"Lives", [](RecordedCommand& e) { e.numbers[1] = e.numbers[1] == 3 ? 2 : 3; }},
        EndChange{"Level", [](RecordedCommand& e) { e.numbers[2] = e.numbers[2] == 0 ? 1 : 0; }},
        EndChange{"Place", [](RecordedCommand& e) { e.numbers[3] += 1; }},
        EndChange{"EntrysName", [](RecordedCommand& e) { e.text += "by"; }},
        EndChange{"EntryWithoutAName", [](RecordedCommand& e) { e.text.clear(); }}),
    [](const ::testing::TestParamInfo<EndChange>& param) { return param.param.name; });

// A recorded place 0 is not taken on trust: the replay's game took one.
TEST_F(PlayStatus, AnEndWithoutAPlaceWhereTheGameTookOneEndsWithThree) {
  // Place and name are cleared together, so the line still reads well: the status is 3 for a wrong
  // end, not 2 for an unreadable file.
  RecordedCommand end = recordedEnd;
  end.numbers[3] = 0;
  end.text.clear();
  EXPECT_EQ(playText(endingWith(end)).status, 3) << formatRecordedCommand(end);
}

TEST_F(PlayStatus, AFileItCannotReadEndsWithTwo) {
  // The case without a file has to come first: the later ones write other.zarn into the same
  // folder, and nothing removes it in between.
  const struct {
    const char* what;
    std::string text; // empty: no file at all
  } cases[] = {
      {"no such file", ""},
      {"not a recording", "key left\ntick 3\n"},
      {"a line it does not understand",
       recording_->substr(0, end_ + 1) + "jump\n" + recording_->substr(end_ + 1)},
  };
  for (const auto& c : cases) {
    const std::string file = (dir / "other.zarn").string();
    if (!c.text.empty()) {
      test::writeBytes(dir / "other.zarn", c.text);
    }
    const Played played = play(dir, file);
    EXPECT_EQ(played.status, 2) << c.what;
    EXPECT_NE(played.err.find("other.zarn"), std::string::npos) << c.what << ": " << played.err;
  }
}

} // namespace
} // namespace zarn
