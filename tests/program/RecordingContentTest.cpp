// What a recording must hold that its end line alone does not prove: the
// whole table the game started from, and every key that used up a turn.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "program/GreedyPlay.h"
#include "program/Program.h"
#include "program/Recording.h"
#include "program/RecordingStore.h"
#include "replay/FakeShell.h"
#include "replay/Replay.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

// One window's run on settings of its own, its games recorded.
struct RecordedRun {
  // The settings file is written before the Program is built, so that the run starts from it. The
  // clock lambda holds `this`, so a RecordedRun has to stay where it was built and not be copied
  // or moved.
  explicit RecordedRun(const std::string& settings) {
    test::writeBytes(dir / "Zarn.ini", settings);
    ProgramOptions options;
    options.settingsFile = dir / "Zarn.ini";
    options.recordingsFolder = dir / "games";
    // The arithmetic wraps at 32 bits. From 99 the first seed is 796147628, and two runs that ask
    // equally often get the same seeds, which is what makes their games comparable.
    shell.clockSource = [this] { return seedCounter = seedCounter * 2654435761u + 12345u; };
    program = std::make_unique<Program>(shell.programPorts(), options);
    program->start();
  }

  // Relies on list() putting the newest game last. Without a game it gives an empty string, which
  // then fails to parse in commandsOf.
  std::string lastRecording() const {
    const std::vector<StoredGame> games = RecordingStore(dir / "games").list();
    return games.empty() ? std::string() : test::readBytes(dir / "games" / games.back().fileName);
  }

  // Members are destroyed in reverse order, so the program goes first, while the shell and the
  // folder it works with still exist.
  test::TempDir dir;
  FakeShell shell{30, 9};
  std::uint32_t seedCounter = 99;
  std::unique_ptr<Program> program;
};

// Feeds the text through run() as if it came on standard input. The status goes out by reference,
// and the Replay is handed back so that the caller can look at the state it ended in.
std::unique_ptr<Replay> replayed(const std::string& text, int& status) {
  auto replay = std::make_unique<Replay>(ReplayOptions{});
  std::istringstream in(text);
  std::ostringstream out;
  std::ostringstream err;
  status = replay->run(in, out, err);
  EXPECT_EQ(err.str(), "");
  return replay;
}

// A text that does not parse fails the test but still returns, with an empty list, so callers must
// check that they found what they looked for.
std::vector<RecordedCommand> commandsOf(const std::string& text) {
  std::string error;
  const std::optional<Recording> recording = parseRecording(text, error);
  EXPECT_TRUE(recording) << error;
  return recording ? recording->commands : std::vector<RecordedCommand>{};
}

// --- The table ---------------------------------------------------------------

std::string fameSettings(const std::vector<std::int32_t>& scores) {
  std::string text = "[fame]\n";
  for (std::size_t k = 1; k <= scores.size(); ++k) {
    text += "Score" + std::to_string(k) + "=" + std::to_string(scores[k - 1]) + "\n";
    text += "Name" + std::to_string(k) + "=Player " + std::to_string(k) + "\n";
  }
  return text;
}

TEST(RecordingFame, AllEightPlacesAreRecordedAndTheEighthDecidesTheReplay) {
  // The same clock seeds and steering make the same game whatever the table.
  std::int32_t score = 0;
  {
    // This run only finds out the score. Its own scope ends it, folder and all, before the cases
    // start.
    RecordedRun first("");
    ASSERT_TRUE(test::playOneGame(*first.program, first.shell, "Bob"));
    score = first.program->state().LastScore;
  }
  ASSERT_GT(score, 1) << "the game must score to sit between two places";
  const struct {
    const char* what;
    std::int32_t eighth;
    int place; // the place the game takes
  } cases[] = {
      {"between the seventh and the eighth", score - 1, 8},
      {"below the eighth", score + 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::int32_t> scores;
    for (int k = 1; k <= 7; ++k) {
      // With a score of 100 the first seven places hold 161, 151 and so on down to 101, all out of
      // reach. An eighth of 99 is then beaten, while one of 101 is not.
      scores.push_back(score + 1 + 10 * (7 - k));
    }
    scores.push_back(c.eighth);
    RecordedRun run(fameSettings(scores));
    // A copy, because the game may change the table, and the recording must hold the table from
    // before it.
    const FameTable before = run.program->fame();
    ASSERT_TRUE(test::playOneGame(*run.program, run.shell, "Bob"));
    ASSERT_EQ(run.program->state().LastScore, score);
    const FameTable& after = run.program->fame();
    const FameEntry eighth = c.place == 8 ? FameEntry{"Bob", score} : before.place(8);
    EXPECT_EQ(after.place(8), eighth);

    const std::string text = run.lastRecording();
    std::vector<FameEntry> recorded(FameTable::Places);
    int fameLines = 0;
    for (const RecordedCommand& command : commandsOf(text)) {
      if (command.command == Command::Fame) {
        ++fameLines;
        const auto k = static_cast<std::size_t>(command.numbers[0]);
        // Guards the index below: place 0 would wrap to a huge one, and a negative number becomes
        // huge in the cast and fails the upper bound.
        ASSERT_TRUE(k >= 1 && k <= recorded.size());
        recorded[k - 1] = {command.text, static_cast<std::int32_t>(command.numbers[1])};
      }
    }
    EXPECT_EQ(fameLines, FameTable::Places);
    EXPECT_EQ(recorded, std::vector<FameEntry>(before.places().begin(), before.places().end()))
        << text;

    int status = -1;
    const std::unique_ptr<Replay> replay = replayed(text, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(replay->endMismatch(), "");
    EXPECT_EQ(replay->fame().places(), after.places()) << "the replay's table ends as the game's";
  }
}

// --- Keys within one tick ----------------------------------------------------

struct KeysInATick {
  const char* name;
  Steering first; // does not turn a snake heading left, but uses up the turn
};

void PrintTo(const KeysInATick& c, std::ostream* os) {
  *os << c.name;
}

class RecordingKeys : public ::testing::TestWithParam<KeysInATick> {};

TEST_P(RecordingKeys, AKeyThatUsesUpTheTurnIsHeldAndReplayedBeforeTheOneThatWouldTurn) {
  RecordedRun run("");
  Program& program = *run.program;
  program.steer(Steering::Left);
  for (int i = 0; i < 3; ++i) {
    program.gameClockTick();
  }
  program.steer(GetParam().first);
  program.steer(Steering::Up);
  ASSERT_EQ(program.state().Heading, Direction::Left) << "the turn was used up";
  for (int i = 0; i < 4; ++i) {
    program.gameClockTick();
  }
  program.steer(Steering::Up);
  program.gameClockTick();
  // Quitting ends the game, and only then is its recording in the folder to be read.
  program.quit();

  const std::string text = run.lastRecording();
  // Between the third and the fourth tick: the first key, before any other.
  std::int64_t ticks = 0;
  std::vector<std::int64_t> keysInTheTick;
  for (const RecordedCommand& command : commandsOf(text)) {
    if (command.command == Command::Tick) {
      // A tick command carries a count, so "tick 3" adds three at once. Keys met while the sum is
      // exactly 3 were pressed after the third tick and before the fourth.
      ticks += command.numbers[0];
    } else if (command.command == Command::Key && ticks == 3) {
      keysInTheTick.push_back(command.numbers[0]);
    }
  }
  // Must stop the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(keysInTheTick.empty()) << text;
  EXPECT_EQ(recordedSteering(keysInTheTick.front()), GetParam().first) << text;

  int status = -1;
  const std::unique_ptr<Replay> replay = replayed(text, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(replay->program().state().TickCount, program.state().TickCount);
  EXPECT_EQ(replay->program().state().Body, program.state().Body) << text;
  EXPECT_EQ(replay->program().state().Heading, program.state().Heading);
}

INSTANTIATE_TEST_SUITE_P(FirstKeys, RecordingKeys,
                         ::testing::Values(KeysInATick{"TheHeadingsOwnArrow", Steering::Left},
                                           KeysInATick{"StraightBack", Steering::Right},
                                           KeysInATick{"NoArrow", Steering::None}),
                         [](const ::testing::TestParamInfo<KeysInATick>& param) {
                           // The name becomes part of the test's name, so it may hold only
                           // letters, digits and underscores.
                           return param.param.name;
                         });

} // namespace
} // namespace zarn
