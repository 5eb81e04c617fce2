// The three ways to play and every way to leave one, through the real
// program; the real zarn-replay judges every recording left behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "program/DailyRules.h"
#include "program/GreedyPlay.h"
#include "program/Program.h"
#include "program/Recording.h"
#include "program/RecordingStore.h"
#include "replay/FakeShell.h"
#include "replay/Replay.h"
#include "replay/ReplayProcess.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

const DailyDate Christmas{2026, 12, 25};

// The fixture drives a real Program through a FakeShell, with settings and recordings in a
// temporary folder. Nothing runs until start() is called, so a test can discard the program and
// start a fresh one for each of its cases.
class SessionTest : public ::testing::Test {
public:
  void start() {
    test::writeBytes(dir / "Zarn.ini", "[options]\nSpeed=50\n[fame]\nScore8=5\n");
    ProgramOptions options;
    options.settingsFile = dir / "Zarn.ini";
    options.recordingsFolder = dir / "games";
    // Each call steps the seed with unsigned arithmetic that wraps at 2^32, so the values vary but
    // are the same in every run. From 7 the first value is 7 * 2654435761 + 12345, which wraps to
    // 1401193488. start() does not set the seed back, so later cases in a loop see other values.
    shell.clockSource = [this] { return seed = seed * 2654435761u + 12345u; };
    // The handler looks up the program when it is called, so it can be installed before the
    // program exists.
    shell.onFame = [this] { program->fameShown(); };
    shell.nameAnswer = "Ann";
    program = std::make_unique<Program>(shell.programPorts(), options);
    program->start();
  }

  // A new RecordingStore reads the folder on each call, so the tests see what is on disk and not
  // what the running program believes. The tests take the last entry as the game left most
  // recently.
  std::vector<StoredGame> games() const { return RecordingStore(dir / "games").list(); }

  // Steers into the wall until a life is lost; the game then waits for a key.
  void loseALife() {
    const std::int32_t lives = program->state().Lives;
    program->steer(Steering::Left);
    // The limit of 500 clock events makes a game that never loses a life fail at the check below
    // instead of looping for ever.
    for (int i = 0; i < 500 && program->state().Lives == lives; ++i) {
      test::clockEvent(*program, shell);
    }
    ASSERT_EQ(program->state().Lives, lives - 1);
    // This key ends the wait, and one more clock event follows, so the caller leaves a game that
    // is under way again.
    program->steer(Steering::Up);
    test::clockEvent(*program, shell);
  }

  // A recording of a short game of the player's own, written beside the others.
  fs::path aRecording() {
    // The file lies beside the games folder and not in it, so games() never counts it as something
    // the program recorded.
    const fs::path file = dir / "watched.zarn";
    // The first line comes from the program itself, because a recording made by another version is
    // refused. The game has 12 + 6 = 18 ticks and no end line.
    test::writeBytes(file, recordingFirstLine() +
                               "\nfield 30\nspeed 100\nlevel 0\nseed 5\nround 0 0 0 0 1\n"
                               "key 37\ntick 12\nkey 38\ntick 6\n");
    return file;
  }

  test::TempDir dir;
  FakeShell shell{30, 9};
  std::uint32_t seed = 7;
  // Declared last so that it is destroyed first: the program uses ports of the shell, whose
  // callbacks use the seed and this fixture.
  std::unique_ptr<Program> program;
};

// The state a game was in: what a recording cut short at that moment must
// replay to.
struct Moment {
  std::int32_t lives = 0;
  std::int32_t ticks = 0;
  std::int32_t level = 0;
  double score = 0;
};

// Copies the values out, so a Moment stays as it was when the program goes on to another game.
Moment momentOf(const GameState& s) {
  return {s.Lives, s.TickCount, s.Level, s.Score};
}

// One way to leave a game. The action gets the test, program and shell as arguments because the
// list is built by a static function and used with a new program for each entry.
struct Exit {
  const char* what;
  std::function<void(SessionTest&, Program&, FakeShell&)> leave;
  bool endsWithEnd; // false: the recording is cut short, and says why
};

class SessionExitTest : public SessionTest {
public:
  // Starts a program, loses a life so that the state differs from a fresh game, leaves by the
  // given exit and then checks the recording that this left behind. A cut recording must replay to
  // the moment noted before the exit, and every recording must satisfy zarn-replay.
  void play(const Exit& exit, bool daily) {
    start();
    if (daily) {
      ASSERT_EQ(program->startDaily(Christmas), std::nullopt);
    }
    loseALife();
    // Noted before the exit, which may put another game in the program's state.
    const Moment before = momentOf(program->state());
    // Counted only now, so a recording already in the folder when the daily game began is not
    // taken for the one this exit leaves.
    const std::size_t kept = games().size();
    exit.leave(*this, *program, shell);
    ASSERT_GT(games().size(), kept) << "the game left is kept";
    const fs::path file = dir / "games" / games().back().fileName;
    const std::string text = test::readBytes(file);
    if (daily) {
      // A match at exactly the first line's length means that the field and speed lines follow it
      // directly. The speed has to be the daily rules' own, not the 50 from the settings file.
      EXPECT_EQ(text.find("\nfield 30\nspeed " + std::to_string(DailyRules::Speed) + "\n"),
                recordingFirstLine().size())
          << "the daily game's own recording" << text;
    }
    // The search starts at the last character before the final newline, or it would find that
    // newline itself. For "a\nend 5\n", 8 characters long, it starts at 6, finds the newline at 1
    // and gives 2, where "end 5" begins.
    const std::size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
    if (exit.endsWithEnd) {
      EXPECT_EQ(text.compare(lastLine, 4, "end "), 0) << text;
    } else {
      EXPECT_EQ(text.compare(lastLine, 13, "# cut short: "), 0) << text;
      // The replay stands where the game stood when it was left.
      Replay replay{ReplayOptions{}};
      // Played inside the test as well, because the separate process below gives only a status and
      // text, not a game state to compare.
      std::ostringstream out;
      std::ostringstream err;
      EXPECT_EQ(replay.play(text, out, err), 0) << err.str();
      const Moment replayed = momentOf(replay.program().state());
      EXPECT_EQ(replayed.lives, before.lives) << text;
      EXPECT_EQ(replayed.ticks, before.ticks);
      EXPECT_EQ(replayed.level, before.level);
      // The score is a double, so it is compared with gtest's tolerance of a few units in the last
      // place.
      EXPECT_DOUBLE_EQ(replayed.score, before.score);
    }
    // Both kinds of recording, ended and cut short, must be accepted with status 0 within 30
    // seconds.
    test::ReplayProcess played({"--play", file.string()});
    EXPECT_EQ(played.finish(std::chrono::seconds(30)), 0) << played.err() << text;
  }

  static std::vector<Exit> exits() {
    return {
        {"the game is over",
         [](SessionTest&, Program& p, FakeShell& shell) {
           EXPECT_TRUE(test::playOneGame(p, shell, "Ann"));
         },
         true},
        {"F2", [](SessionTest&, Program& p, FakeShell&) { p.newGame(); }, true},
        {"\"Daily game\"",
         [](SessionTest&, Program& p, FakeShell&) {
           // When the daily game is the one being left, this starts the same date again over it.
           EXPECT_EQ(p.startDaily(Christmas), std::nullopt);
         },
         false},
        {"\"Watch a game...\"",
         [](SessionTest& t, Program& p, FakeShell&) {
           // startWatching takes the recording's text and a name to show; the next entry gives
           // watchFile a path instead.
           EXPECT_EQ(p.startWatching(test::readBytes(t.aRecording()), "watched.zarn"),
                     std::nullopt);
         },
         false},
        {"a table's watch mark",
         [](SessionTest& t, Program& p, FakeShell&) {
           EXPECT_EQ(p.watchFile(t.aRecording()), std::nullopt);
         },
         false},
        {"a field change",
         [](SessionTest&, Program& p, FakeShell& shell) {
           // The handler must be in place before openFieldSetup is called. A field of 40 cells
           // replaces the 30 in play, so the game cannot go on; the scale test further down keeps
           // 30 and its game survives.
           shell.onFieldSetup = [&p] { EXPECT_FALSE(p.applyFieldSetup({40, 100, 0}, false)); };
           shell.fieldSetupAnswer = true;
           p.openFieldSetup();
         },
         false},
        {"closing the window", [](SessionTest&, Program& p, FakeShell&) { p.quit(); }, true},
    };
  }
};

TEST_F(SessionExitTest, EveryGameLeftReplaysToWhereItWasLeft) {
  for (const bool daily : {false, true}) {
    for (const Exit& exit : exits()) {
      SCOPED_TRACE(std::string(daily ? "the daily game, left by " : "the own game, left by ") +
                   exit.what);
      // The old program goes before the shell it was built on is replaced and before its folder is
      // removed, so it can neither use a replaced shell nor write into the emptied folder. The new
      // shell also drops the callbacks of the last case.
      program.reset();
      shell = FakeShell(30, 9);
      fs::remove_all(dir / "games");
      play(exit, daily);
    }
  }
}

// A watch records nothing, and the player's own game comes back as it was
// set aside, however the watch is left.
TEST_F(SessionTest, LeavingAWatchMakesNoRecordingAndGivesTheOwnGameBack) {
  struct Case {
    const char* what;
    std::function<void(SessionTest&)> leave;
  };
  const std::vector<Case> cases = {
      {"its end",
       [](SessionTest& t) {
         // The watch moves either by the game's clock or by its own wakes. When there is no clock
         // event to give, the pending wakes are dropped and one is delivered by hand. The limit of
         // 2000 keeps a watch that never ends from hanging the test.
         for (int i = 0; i < 2000 && t.program->watching(); ++i) {
           if (!test::clockEvent(*t.program, t.shell)) {
             t.shell.wakes.clear();
             t.program->watchWake();
           }
         }
       }},
      {"a key", [](SessionTest& t) { t.program->steer(Steering::Left); }},
      {"F2", [](SessionTest& t) { t.program->newGame(); }},
      {"the pause", [](SessionTest& t) { t.program->pause(); }},
      {"another watch",
       [](SessionTest& t) {
         // The second watch starts over the first, and stopping it must lead back to the player's
         // game, not to the first recording.
         EXPECT_EQ(t.program->watchFile(t.aRecording()), std::nullopt);
         t.program->stopWatching();
       }},
      {"a level", [](SessionTest& t) { t.program->chooseLevel(0); }},
      {"the hall of fame", [](SessionTest& t) { t.program->openHallOfFame(); }},
      {"closing the window", [](SessionTest& t) { t.program->quit(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    program.reset();
    shell = FakeShell(30, 9);
    fs::remove_all(dir / "games");
    start();
    // These are copies, taken before the watch. The recording plays at speed 100 and the settings
    // say 50, so a speed left over from the watch would show.
    const Settings settings = program->settings();
    const FameTable fame = program->fame();
    const int speed = program->speed();
    ASSERT_EQ(program->watchFile(aRecording()), std::nullopt);
    EXPECT_TRUE(program->watching());
    c.leave(*this);
    EXPECT_FALSE(program->watching());
    EXPECT_TRUE(games().empty()) << "nothing of a watch is recorded";
    EXPECT_EQ(program->settings(), settings);
    EXPECT_EQ(program->fame().places(), fame.places());
    EXPECT_EQ(program->speed(), speed);
    EXPECT_EQ(program->playerName(), "");
    // The caption is checked twice: as the program gives it and as the shell was last told it.
    EXPECT_EQ(program->sessionCaption(), "");
    EXPECT_EQ(shell.sessionCaption, "");
  }
}

// A new tile set or scale during a game is a new board of the same field:
// the recording goes on with it and replays to the game's end.
TEST_F(SessionTest, ANewScaleDuringTheGameIsRecordedAndTheGameGoesOn) {
  start();
  loseALife();
  shell.onFieldSetup = [this] { EXPECT_FALSE(program->applyFieldSetup({30, 200, 0}, false)); };
  shell.fieldSetupAnswer = true;
  program->openFieldSetup();
  EXPECT_TRUE(program->recorder().writing());
  ASSERT_TRUE(test::playOneGame(*program, shell, "Ann"));
  // One file only: the new scale did not split the game into two recordings.
  ASSERT_EQ(games().size(), 1U);
  const fs::path file = dir / "games" / games().back().fileName;
  const std::string text = test::readBytes(file);
  // The search skips the opening field line and so finds only a second one. After a first line of
  // 20 characters, such as "# Zarn 0.9 recording", the opening match fills positions 20 to 29, and
  // the search begins at 30.
  EXPECT_NE(text.find("\nfield 30\n", 30), std::string::npos) << text;
  EXPECT_EQ(text.find("# cut short"), std::string::npos) << text;
  test::ReplayProcess played({"--play", file.string()});
  EXPECT_EQ(played.finish(std::chrono::seconds(30)), 0) << played.err() << text;
}

// The table a game's end shows already knows that game's recording: its
// entry can be watched or saved at once, in either table.
TEST_F(SessionTest, TheTableAtAGamesEndHasTheGameOfItsNewEntry) {
  start();
  std::optional<std::string> shownGame;
  bool shown = false;
  // This replaces the handler from start(), so it must call fameShown itself. The entry's game is
  // asked for inside the callback, because the recording has to be known while the table is being
  // shown, not just afterwards.
  shell.onFame = [&] {
    program->fameShown();
    // Places are counted from 1, so the last one is included.
    for (int k = 1; k <= FameTable::Places; ++k) {
      if (program->fame().place(k).Name == "Ann") {
        shown = true;
        shownGame = program->fameGame(k);
      }
    }
  };
  ASSERT_TRUE(test::playOneGame(*program, shell, "Ann"));
  ASSERT_TRUE(shown) << "the game made the table";
  ASSERT_TRUE(shownGame);
  EXPECT_TRUE(fs::is_regular_file(*shownGame));

  shell.onFame = [this] { program->fameShown(); };
  ASSERT_EQ(program->startDaily(Christmas), std::nullopt);
  ASSERT_TRUE(test::playOneGame(*program, shell, "Ann"));
  // Both levels are checked first, since back() and [0] on an empty list are undefined.
  ASSERT_FALSE(shell.dailyTables.empty());
  ASSERT_FALSE(shell.dailyTables.back().empty());
  const DailyPlace& first = shell.dailyTables.back()[0].places[0];
  EXPECT_EQ(first.entry.Name, "Ann");
  ASSERT_FALSE(first.game.empty()) << "the day's new entry has its game";
  EXPECT_TRUE(fs::is_regular_file(first.game));
}

// A pad that goes away pauses the player's running game; a watch, which has
// no player, plays on.
TEST_F(SessionTest, APadGoneAwayPausesOnlyAGameThePlayerRuns) {
  start();
  // The first key sets the game's clock going, and only a running game can show that the lost pad
  // pauses it.
  program->steer(Steering::Left);
  ASSERT_TRUE(shell.gameClock());
  program->padUnplugged();
  EXPECT_TRUE(program->state().Paused);
  EXPECT_FALSE(shell.gameClock());
  // A second call must not act as a toggle and set the game going again.
  program->padUnplugged();
  EXPECT_TRUE(program->state().Paused) << "a paused game stays paused";

  ASSERT_EQ(program->watchFile(aRecording()), std::nullopt);
  // The watch's wakes are delivered by hand until the recording's first key has started the clock,
  // at most 50 times.
  for (int i = 0; i < 50 && !shell.gameClock(); ++i) {
    shell.wakes.clear();
    program->watchWake();
  }
  ASSERT_TRUE(shell.gameClock()) << "the recording's game runs";
  program->padUnplugged();
  EXPECT_TRUE(program->watching());
  EXPECT_TRUE(shell.gameClock());
}

TEST_F(SessionTest, AWatchSaysSoAndOfWhichFileInBothLanguages) {
  start();
  // The name given here differs from the file's real one, so the caption must come from the
  // argument. watchFile below takes it from the path.
  ASSERT_EQ(program->startWatching(test::readBytes(aRecording()), "game-000012.zarn"),
            std::nullopt);
  EXPECT_EQ(shell.sessionCaption, "Просмотр: game-000012.zarn");
  program->chooseLanguage(false);
  EXPECT_FALSE(program->watching()) << "a menu command ends the watch";
  ASSERT_EQ(program->watchFile(aRecording()), std::nullopt);
  EXPECT_EQ(shell.sessionCaption, "Watching: watched.zarn");
  EXPECT_EQ(program->sessionCaption(), "Watching: watched.zarn");
  program->stopWatching();
  EXPECT_EQ(shell.sessionCaption, "");
}

} // namespace
} // namespace zarn
