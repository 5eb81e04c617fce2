// Recording games in the core and playing them back: the replay and the
// watch must reach the end the game reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "program/Program.h"
#include "program/Recording.h"
#include "program/RecordingStore.h"
#include "replay/FakeShell.h"
#include "replay/Replay.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

const std::string FameSettings = "[fame]\nScore1=400\nName1=Ann\nScore2=300\nName2=Ann\n"
                                 "Score3=200\nScore4=120\nScore5=60\nScore6=30\nScore7=20\n"
                                 "Score8=10\n[options]\nSpeed=50\n";

// Runs whatever clock is on, once. False when none is.
bool clockEvent(Program& program, FakeShell& shell) {
  if (shell.exitClock()) {
    program.Timer2Timer();
  } else if (shell.gameClock()) {
    program.Timer1Timer();
  } else {
    return false;
  }
  return true;
}

// Steers for the oldest food, never straight back; a pause now and then and
// a held key's repeats, which change nothing.
void steer(Program& program, int step) {
  const GameState& s = program.state();
  const std::int32_t rc = program.engine().board().RealCell;
  if (s.Foods.empty()) {
    return;
  }
  const Position head = s.Body[0];
  const Position food = s.Foods.front();
  using enum Direction;
  Direction want = s.Heading;
  if (food.x / rc < head.x / rc && s.Heading != Right) {
    want = Left;
  } else if (food.x / rc > head.x / rc && s.Heading != Left) {
    want = Right;
  } else if (food.y / rc < head.y / rc && s.Heading != Down) {
    want = Up;
  } else if (food.y / rc > head.y / rc && s.Heading != Up) {
    want = Down;
  }
  const std::uint16_t keys[] = {s.KeyForUp, s.KeyForDown, s.KeyForLeft, s.KeyForRight};
  if (want != s.Heading) {
    program.FormKeyDown(keys[code(want)]);
    program.FormKeyDown(keys[code(want)]);
  }
  if (step % 97 == 50) {
    program.N10Click();
    program.N10Click();
  }
}

class RecordingTest : public ::testing::Test {
protected:
  void start(const std::string& settings = FameSettings) {
    test::writeBytes(dir / "Zarn.ini", settings);
    ProgramOptions options;
    options.settingsFile = dir / "Zarn.ini";
    options.recordingsFolder = dir / "games";
    // Clock seeds that differ from round to round, as a wall clock's do.
    shell.clockSource = [this] { return seedCounter = seedCounter * 2654435761u + 12345u; };
    shell.onFame = [this] { program->fameShown(); };
    program = std::make_unique<Program>(shell.programPorts(), options);
    program->start();
  }

  // Plays until the game ends, steering the greedy way; false if it did not.
  bool playOneGame(const std::string& name) {
    const std::uint32_t ended = program->engine().gamesEnded();
    for (int step = 0; step < 20000 && program->engine().gamesEnded() == ended; ++step) {
      shell.nameAnswer = name;
      if (!clockEvent(*program, shell)) {
        program->FormKeyDown(VkLeft); // a lost life waits for a key
      } else if (program->engine().gamesEnded() == ended) {
        steer(*program, step);
      }
    }
    return program->engine().gamesEnded() != ended;
  }

  std::vector<StoredGame> games() const { return RecordingStore(dir / "games").list(); }
  std::string gameText(const StoredGame& game) const {
    return test::readBytes(dir / "games" / game.fileName);
  }

  test::TempDir dir;
  FakeShell shell{30, 9};
  std::uint32_t seedCounter = 99;
  std::unique_ptr<Program> program;
};

// The state a replay must reach: the rules' whole record that the next game
// starts from, and the table.
void expectSameEnd(const Program& replayed, const Program& played) {
  const GameState& a = replayed.engine().state();
  const GameState& b = played.engine().state();
  EXPECT_EQ(a.LastScore, b.LastScore);
  EXPECT_EQ(a.Score, b.Score);
  EXPECT_EQ(a.Lives, b.Lives);
  EXPECT_EQ(a.Level, b.Level);
  EXPECT_EQ(a.FoodsEaten, b.FoodsEaten);
  EXPECT_EQ(a.TailIdx, b.TailIdx);
  EXPECT_EQ(a.Foods, b.Foods) << "the next round is laid out alike too";
  EXPECT_EQ(a.DeathPos, b.DeathPos);
  EXPECT_EQ(a.DrugPos, b.DrugPos);
  EXPECT_EQ(a.KeyOpen, b.KeyOpen);
  EXPECT_EQ(replayed.fame().places(), played.fame().places());
  EXPECT_EQ(replayed.playerName(), played.playerName());
}

struct Replayed {
  std::unique_ptr<Replay> replay;
  int status = 0;
  std::string err;
};

Replayed replayText(const std::string& text) {
  Replayed out;
  std::string error;
  EXPECT_TRUE(parseRecording(text, error)) << error;
  out.replay = std::make_unique<Replay>(ReplayOptions{});
  std::istringstream in(text);
  std::ostringstream json;
  std::ostringstream err;
  out.status = out.replay->run(in, json, err);
  out.err = err.str();
  return out;
}

TEST_F(RecordingTest, TwoGamesInARowEachReplayToTheEndTheyReached) {
  start();
  ASSERT_TRUE(playOneGame("Bob"));
  const GameState first = program->state();
  const FameTable fameAfterFirst = program->fame();
  ASSERT_GT(first.LastScore, 10) << "the game must reach the table to test its entry";
  ASSERT_TRUE(playOneGame("Carl"));
  ASSERT_EQ(games().size(), 2U);

  const std::string text = gameText(games()[1]);
  EXPECT_EQ(text.rfind(recordingFirstLine() + "\nfield 30\nspeed 50\n", 0), 0U) << text;
  EXPECT_NE(text.find("\nname Carl\n"), std::string::npos);
  EXPECT_NE(text.find("\nround "), std::string::npos);
  EXPECT_LT(text.size(), 100'000U);
  const Replayed second = replayText(text);
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.replay->endMismatch(), "");
  expectSameEnd(second.replay->program(), *program);

  // The first game, whose table had not seen Bob yet.
  const Replayed again = replayText(gameText(games()[0]));
  EXPECT_EQ(again.replay->endMismatch(), "");
  EXPECT_EQ(again.replay->program().state().LastScore, first.LastScore);
  EXPECT_EQ(again.replay->fame().places(), fameAfterFirst.places());
  EXPECT_EQ(recordedEntry(gameText(games()[0])), std::optional(FameEntry{"Bob", first.LastScore}));
}

TEST_F(RecordingTest, AnEndThatDiffersIsReported) {
  start();
  ASSERT_TRUE(playOneGame("Bob"));
  std::string text = gameText(games()[0]);
  const std::size_t end = text.rfind("end ");
  text = text.substr(0, end) + "end 1 3 0 0\n";
  EXPECT_NE(replayText(text).replay->endMismatch(), "");
}

TEST_F(RecordingTest, AFieldSetupDuringTheGameCutsItsRecordingShortThere) {
  start();
  program->FormKeyDown(VkLeft);
  for (int i = 0; i < 5; ++i) {
    program->Timer1Timer();
  }
  shell.fieldSetupAnswer = true;
  program->MSetPoleClick();
  ASSERT_EQ(games().size(), 1U);
  const std::string text = gameText(games()[0]);
  std::string error;
  const auto recording = parseRecording(text, error);
  ASSERT_TRUE(recording) << error;
  EXPECT_TRUE(recording->cutShort);
  EXPECT_NE(text.find("key left\ntick 5\n# cut short: the field was set up"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("\nend "), std::string::npos);
  const Replayed cut = replayText(text);
  EXPECT_EQ(cut.status, 0);
  EXPECT_EQ(cut.replay->program().state().TickCount, 5);
  // Nothing more of that game is recorded; the next one is.
  for (int i = 0; i < 3; ++i) {
    program->Timer1Timer();
  }
  EXPECT_FALSE(program->recorder().active());
  ASSERT_TRUE(playOneGame("Bob"));
  EXPECT_TRUE(program->recorder().active()) << "the next game records again";
}

TEST_F(RecordingTest, ACueThatWouldNotOpenAtTheExitCutsTheRecordingShort) {
  start();
  program->FormKeyDown(VkUp);
  for (int i = 0; i < 3; ++i) {
    program->Timer1Timer();
  }
  // The gate lies on the head's next cell, and its cue cannot be opened.
  GameState& s = program->state();
  s.ExitX = s.Body[0].x;
  s.ExitY = s.Body[0].y - 9;
  shell.failBackgroundOpen = true;
  program->Timer1Timer();
  ASSERT_EQ(shell.errors.size(), 1U);
  EXPECT_TRUE(program->recorder().cutShort()) << "a replay would open the cue and go on";
  program->FormClose();
  ASSERT_EQ(games().size(), 1U);
  EXPECT_NE(gameText(games()[0]).find("# cut short: a sound could not be opened"),
            std::string::npos)
      << gameText(games()[0]);
}

TEST_F(RecordingTest, AGameWithoutATickLeavesNoFile) {
  start();
  program->N9Click();
  program->N101Click(3);
  EXPECT_TRUE(games().empty());
  EXPECT_TRUE(shell.errors.empty());
}

TEST_F(RecordingTest, AnUnwritableFolderGivesOneMessageAndPlayGoesOn) {
  test::writeBytes(dir / "games", "a file where the folder should be");
  start();
  ASSERT_TRUE(playOneGame("Bob"));
  ASSERT_TRUE(playOneGame("Bob"));
  ASSERT_EQ(shell.errors.size(), 1U);
  EXPECT_NE(shell.errors[0].find("games"), std::string::npos) << shell.errors[0];
  EXPECT_EQ(program->fame().place(1).Name, "Ann");
  EXPECT_TRUE(std::any_of(program->fame().places().begin(), program->fame().places().end(),
                          [](const FameEntry& e) { return e.Name == "Bob"; }))
      << "the games themselves counted";
}

TEST_F(RecordingTest, WatchingPlaysTheGameToItsEndWritingNothingAndGivesBackAWaitingGame) {
  start();
  ASSERT_TRUE(playOneGame("Bob"));
  const std::string text = gameText(games()[0]);
  Replayed replayed = replayText(text);

  const std::string iniBefore = test::readBytes(dir / "Zarn.ini");
  const FameTable fameBefore = program->fame();
  program->N101Click(4); // the player's own level, to come back to a waiting game on 0
  const std::size_t dialogsBefore = shell.dialogs.size();
  ASSERT_EQ(program->startWatching(text), std::nullopt);
  ASSERT_TRUE(program->watching());
  // Drive the clocks and the wakes as the window would; stop at the end's wake.
  bool reachedEnd = false;
  for (int i = 0; i < 100000 && program->watching(); ++i) {
    if (clockEvent(*program, shell)) {
      continue;
    }
    ASSERT_FALSE(shell.wakes.empty()) << "a standing game asks to be woken";
    if (shell.wakes.back() > 1000 && !reachedEnd) {
      reachedEnd = true;
      expectSameEnd(*program, replayed.replay->program());
    }
    shell.wakes.clear();
    program->watchWake();
  }
  EXPECT_TRUE(reachedEnd);
  EXPECT_FALSE(program->watching());
  EXPECT_EQ(test::readBytes(dir / "Zarn.ini"), iniBefore) << "nothing is written";
  EXPECT_EQ(program->fame().places(), fameBefore.places());
  EXPECT_EQ(shell.dialogs.size(), dialogsBefore) << "no name entry, no table";
  EXPECT_EQ(program->speed(), 50);
  EXPECT_EQ(program->state().Level, 0);
  EXPECT_EQ(program->state().Score, 0.0);
  EXPECT_FALSE(shell.gameClock()) << "a waiting game";
  EXPECT_EQ(games().size(), 1U) << "the watched game is not recorded again";
}

TEST_F(RecordingTest, AKeyStopsTheWatchAndIsNotPlayed) {
  start();
  ASSERT_TRUE(playOneGame("Bob"));
  ASSERT_EQ(program->startWatching(gameText(games()[0])), std::nullopt);
  for (int i = 0; i < 20; ++i) {
    if (!clockEvent(*program, shell)) {
      program->watchWake();
    }
  }
  program->FormKeyDown(VkLeft);
  EXPECT_FALSE(program->watching());
  EXPECT_FALSE(shell.gameClock()) << "the key only stopped the watch";
  EXPECT_EQ(program->state().Heading, Direction::Up);
  // The player's game afterwards is recorded as usual.
  ASSERT_TRUE(playOneGame("Dan"));
  EXPECT_EQ(games().size(), 2U);
}

TEST_F(RecordingTest, ARecordingThatDoesNotParseOrIsOfAnotherVersionIsRefusedWithAReason) {
  start();
  const struct {
    std::string text;
    std::string english;
    std::string russian;
  } cases[] = {
      {"", "empty", "файл пуст"},
      {"key left\n", "not a Zarn recording", "не запись игры Zarn"},
      {"# Zarn 1.0.0 recording\nkey left\n", "made by Zarn 1.0.0", "сделала Zarn 1.0.0"},
      {recordingFirstLine() + "\nkey left\njump\n", "line 3", "строка 3"},
      {recordingFirstLine() + "\nfame 9 10 Ann\n", "line 2", "строка 2"},
  };
  for (const bool russian : {false, true}) {
    program->Russian1Click(russian);
    for (const auto& c : cases) {
      const std::optional<std::string> error = program->startWatching(c.text);
      ASSERT_TRUE(error) << c.text;
      EXPECT_NE(error->find(russian ? c.russian : c.english), std::string::npos) << *error;
      EXPECT_FALSE(program->watching());
    }
  }
}

// --- Keeping ----------------------------------------------------------------

StoredGame game(std::uint64_t number, std::optional<FameEntry> entry = std::nullopt) {
  return {number, "game-" + std::to_string(number) + ".zarn", std::move(entry)};
}

TEST(RecordingKeep, TheLatestTwentyAndTheGameOfEveryEntryStay) {
  FameTable fame;
  fame.insert(50, "Ann");
  fame.insert(40, "Bob");
  fame.insert(40, "Bob");
  struct Case {
    const char* what;
    std::vector<StoredGame> games;
    std::vector<std::string> deleted;
  };
  std::vector<StoredGame> thirty;
  for (std::uint64_t n = 1; n <= 30; ++n) {
    thirty.push_back(game(n));
  }
  std::vector<std::string> firstTen;
  for (std::uint64_t n = 1; n <= 10; ++n) {
    firstTen.push_back("game-" + std::to_string(n) + ".zarn");
  }
  std::vector<StoredGame> withEntries = thirty;
  withEntries[2].entry = FameEntry{"Ann", 50}; // game 3: still in the table
  withEntries[4].entry = FameEntry{"Bob", 40}; // game 5 and 7: Bob stands twice
  withEntries[6].entry = FameEntry{"Bob", 40};
  withEntries[1].entry = FameEntry{"Bob", 40};  // game 2: a third, older Bob 40
  withEntries[7].entry = FameEntry{"Cid", 99};  // game 8: gone from the table
  withEntries[25].entry = FameEntry{"Ann", 50}; // game 26: newer Ann, kept anyway
  const Case cases[] = {
      {"fewer than twenty", {game(1), game(2)}, {}},
      {"thirty plain games", thirty, firstTen},
      {"entries keep their latest games",
       withEntries,
       {"game-1.zarn", "game-2.zarn", "game-3.zarn", "game-4.zarn", "game-6.zarn", "game-8.zarn",
        "game-9.zarn", "game-10.zarn"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> deleted = gamesToDelete(c.games, fame);
    std::sort(deleted.begin(), deleted.end());
    std::vector<std::string> expected = c.deleted;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(deleted, expected) << c.what;
  }
}

TEST(RecordingKeep, TheFolderHoldsAtMostTwentyAndTheTablesGames) {
  test::TempDir dir;
  RecordingStore store(dir / "games");
  FameTable fame;
  const std::string plain = recordingFirstLine() + "\ntick 3\nend 0 3 0 0\n";
  const std::string famous = recordingFirstLine() + "\ntick 3\nend 77 3 0 1 Ann Lee\n";
  std::string error;
  ASSERT_TRUE(store.save(famous, fame, error)) << error;
  fame.insert(77, "Ann Lee");
  for (int i = 0; i < 24; ++i) {
    ASSERT_TRUE(store.save(plain, fame, error)) << error;
  }
  const std::vector<StoredGame> kept = store.list();
  ASSERT_EQ(kept.size(), 21U);
  EXPECT_EQ(kept.front().fileName, "game-000001.zarn");
  EXPECT_EQ(kept.front().entry, (FameEntry{"Ann Lee", 77}));
  EXPECT_EQ(kept[1].fileName, "game-000006.zarn");
  EXPECT_EQ(kept.back().fileName, "game-000025.zarn");
  // Once the entry has left the table, its game goes with the next save.
  fame.clear();
  ASSERT_TRUE(store.save(plain, fame, error));
  EXPECT_EQ(store.list().size(), 20U);
  EXPECT_EQ(store.list().front().fileName, "game-000007.zarn");
}

TEST(RecordingKeep, TheNextNumberIsOnePastTheHighestOfZarnsOwnNamesAndNothingIsOverwritten) {
  const std::string plain = recordingFirstLine() + "\ntick 3\nend 0 3 0 0\n";
  const std::string theirs = "someone else's\n";
  struct Case {
    const char* what;
    std::vector<std::string> files; // hold `theirs`
    std::string written;            // empty: nothing can be written
    const char* pipe = nullptr;
  };
  const Case cases[] = {
      {"an empty folder", {}, "game-000001.zarn"},
      {"the highest of a few", {"game-000002.zarn", "game-000007.zarn"}, "game-000008.zarn"},
      {"beyond six digits", {"game-1234567.zarn"}, "game-1234568.zarn"},
      {"a number out of range", {"game-18446744073709551615.zarn"}, "game-000001.zarn"},
      {"over the highest number",
       {"game-000003.zarn", "game-1000000000.zarn", "game-99999999999999999999.zarn"},
       "game-000004.zarn"},
      {"names that are not Zarn's",
       {"game-000002.zarn", "game-09.zarn", "game-+000010.zarn", "game-000011.zarn.bak",
        "game-0000012.zarn"},
       "game-000003.zarn"},
      {"the name taken by a pipe", {"game-000002.zarn"}, "game-000004.zarn", "game-000003.zarn"},
      {"the last number in use", {"game-999999999.zarn"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    fs::create_directories(dir / "games");
    for (const std::string& name : c.files) {
      test::writeBytes(dir / "games" / name, theirs);
    }
    if (c.pipe != nullptr) {
      ASSERT_EQ(::mkfifo((dir / "games" / c.pipe).c_str(), 0600), 0);
    }
    std::string error;
    EXPECT_EQ(RecordingStore(dir / "games").save(plain, FameTable(), error), !c.written.empty())
        << error;
    if (!c.written.empty()) {
      EXPECT_EQ(test::readBytes(dir / "games" / c.written), plain);
    }
    for (const std::string& name : c.files) {
      EXPECT_EQ(test::readBytes(dir / "games" / name), theirs) << name << " is left alone";
    }
    if (c.pipe != nullptr) {
      EXPECT_TRUE(fs::is_fifo(dir / "games" / c.pipe));
    }
  }
}

TEST(RecordingKeep, TheFolderFollowsXdgDataHome) {
  EXPECT_EQ(recordingsFolder("/data", "/home/a"), fs::path("/data/zarn/games"));
  EXPECT_EQ(recordingsFolder("", "/home/a"), fs::path("/home/a/.local/share/zarn/games"));
  EXPECT_EQ(recordingsFolder("relative", "/home/a"), fs::path("/home/a/.local/share/zarn/games"));
  EXPECT_EQ(recordingsFolder("", ""), std::nullopt);
}

// --- The language ------------------------------------------------------------

TEST(RecordingLanguage, EveryCommandReadsBackAsWritten) {
  const char* lines[] = {"key left",
                         "key 32",
                         "tick",
                         "tick 17",
                         "pause",
                         "new",
                         "close",
                         "level 10",
                         "speed 20",
                         "name Ann Lee",
                         "name",
                         "seed 4294967295",
                         "field 1000",
                         "fame 8 0 8. ",
                         "fame 1 5",
                         "round 0 0 29 3 1",
                         "end 120 3 0 2 Bob",
                         "end 0 1 4 0"};
  for (const char* line : lines) {
    std::string error;
    const auto command = parseRecordedCommand(line, error);
    ASSERT_TRUE(command) << line << ": " << error;
    EXPECT_EQ(formatRecordedCommand(*command), line);
  }
  for (const char* bad : {"level 11", "speed 19", "fame 0 1 A", "round 1 2 3 4 2", "seed -1",
                          "end 1 2 3", "field 0", "tick x", "key"}) {
    std::string error;
    EXPECT_FALSE(parseRecordedCommand(bad, error)) << bad;
    EXPECT_NE(error, "") << bad;
  }
}

} // namespace
} // namespace zarn
