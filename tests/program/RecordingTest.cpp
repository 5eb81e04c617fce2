// Recording games in the core and playing them back: the replay and the
// watch must reach the end the game reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HeldRules.h"
#include "program/DailyPlaceText.h"
#include "program/DailyRules.h"
#include "program/GreedyPlay.h"
#include "program/Program.h"
#include "program/Recording.h"
#include "program/RecordingStore.h"
#include "replay/FakeShell.h"
#include "replay/Replay.h"
#include "replay/ReplayProcess.h"
#include "settings/AtomicFile.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

// Places 3 to 8 have scores but no names. The eighth holds 10, so a game has to score more than
// that to enter the table.
const std::string FameSettings = "[fame]\nScore1=400\nName1=Ann\nScore2=300\nName2=Ann\n"
                                 "Score3=200\nScore4=120\nScore5=60\nScore6=30\nScore7=20\n"
                                 "Score8=10\n[options]\nSpeed=50\n";

using test::clockEvent;
using test::steer;

class RecordingTest : public ::testing::Test {
protected:
  // May be called again in one test to start a second program on other settings or on the same
  // file. The recordings in the folder stay, as the folder belongs to the fixture.
  void start(const std::string& settings = FameSettings) {
    test::writeBytes(dir / "Zarn.ini", settings);
    ProgramOptions options;
    options.settingsFile = dir / "Zarn.ini";
    options.recordingsFolder = dir / "games";
    // Clock seeds that differ from round to round, as a wall clock's do.
    shell.clockSource = [this] {
      if (nextSeed) {
        // The chosen seed is used once: exchange hands it out and empties the optional, so the
        // round after it goes back to the running sequence. The sequence does not advance for a
        // chosen seed.
        return *std::exchange(nextSeed, std::nullopt);
      }
      return seedCounter = seedCounter * 2654435761u + 12345u;
    };
    shell.onFame = [this] { program->fameShown(); };
    // The rules come from the fixture's own holder, which lets a test reach into the game's state
    // through rules.state() and lay out a position that play would seldom give.
    options.makeRules = rules.maker();
    // On a second start the new Program is built first, and the old one is destroyed by the
    // assignment. A test that also replaces the shell has to reset the program before that.
    program = std::make_unique<Program>(shell.programPorts(), options);
    program->start();
  }

  bool playOneGame(const std::string& name) { return test::playOneGame(*program, shell, name); }

  std::vector<StoredGame> games() const { return RecordingStore(dir / "games").list(); }
  std::string gameText(const StoredGame& game) const {
    return test::readBytes(dir / "games" / game.fileName);
  }

  // The order matters: the program is declared last and so destroyed first, before the rules, the
  // shell and the folder it was given.
  test::TempDir dir;
  FakeShell shell{30, 9};
  std::uint32_t seedCounter = 99;
  // The clock seed of the next round start, when a test chooses it.
  std::optional<std::uint32_t> nextSeed;
  HeldRules rules;
  std::unique_ptr<Program> program;
};

// The state a replay must reach: the rules' whole record that the next game
// starts from, and the table.
void expectSameEnd(const Program& replayed, const Program& played) {
  // The checks here do not stop at the first difference, so one call reports all the fields that
  // differ. That helps to tell a wrong score from a round laid out wrongly.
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

// Drives the clocks and the wakes as the window would until the watch ends,
// checking the game against `replayed` at the end's long wake; false when
// the end never came within `bound` events.
bool watchToEnd(Program& program, FakeShell& shell, const Program& replayed, int bound) {
  // Tells whether the end was reached, not whether the watch is over: if the bound runs out after
  // the end's wake, this is still true. Callers that care ask watching() afterwards.
  bool reachedEnd = false;
  for (int i = 0; i < bound && program.watching(); ++i) {
    if (clockEvent(program, shell)) {
      continue;
    }
    if (shell.wakes.empty()) {
      ADD_FAILURE() << "a standing game asks to be woken";
      return false;
    }
    // A wake longer than 1000 is taken as the one at the end of the game, shorter ones as pauses
    // within it. The comparison has to come before watchWake(), because that wake ends the watch
    // and the program goes back to the player's own game.
    if (shell.wakes.back() > 1000 && !reachedEnd) {
      reachedEnd = true;
      expectSameEnd(program, replayed);
    }
    // Cleared before the wake is delivered, since watchWake() may ask for the next one. Clearing
    // afterwards would drop that request, and the loop would then report a game that asks for
    // nothing.
    shell.wakes.clear();
    program.watchWake();
  }
  return reachedEnd;
}

// Holds the Replay itself, so that the engine, the table and the end check can still be asked
// after playing. Any reference taken from it lives only as long as this does.
struct Replayed {
  std::unique_ptr<Replay> replay;
  int status = 0;
  std::string err;
};

// The separate parse is there for its reason: it puts the parser's own message into the failure.
// The text is played in either case, and the status is left for the caller to judge, since a test
// may expect an end that does not match.
Replayed replayText(const std::string& text) {
  Replayed out;
  std::string error;
  EXPECT_TRUE(parseRecording(text, error)) << error;
  out.replay = std::make_unique<Replay>(ReplayOptions{});
  std::ostringstream json;
  std::ostringstream err;
  out.status = out.replay->play(text, json, err);
  out.err = err.str();
  return out;
}

TEST_F(RecordingTest, TwoGamesInARowEachReplayToTheEndTheyReached) {
  start();
  ASSERT_TRUE(playOneGame("Bob"));
  // Copies, because the second game overwrites both the state and the table that the first
  // recording is compared with further down.
  const GameState first = program->state();
  const FameTable fameAfterFirst = program->fame();
  ASSERT_GT(first.LastScore, 10) << "the game must reach the table to test its entry";
  ASSERT_TRUE(playOneGame("Carl"));
  ASSERT_EQ(games().size(), 2U);

  const std::string text = gameText(games()[1]);
  // rfind with position 0 can match only at the very start, so this asks whether the text begins
  // with these lines. They must come first and in this order: the version, then the field and the
  // speed the game is played with.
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
  // This recording is replayed after Carl's game is over. It must still end with the table as Bob
  // left it, which works only if the recording brings its own starting table and does not use the
  // current one.
  EXPECT_EQ(again.replay->endMismatch(), "");
  EXPECT_EQ(again.replay->program().state().LastScore, first.LastScore);
  EXPECT_EQ(again.replay->fame().places(), fameAfterFirst.places());
  // The entry is read from the recording's text alone, without playing it. It is what ties a game
  // to a place in the table when old games are deleted.
  EXPECT_EQ(recordedEntry(gameText(games()[0])), std::optional(FameEntry{"Bob", first.LastScore}));
}

TEST_F(RecordingTest, AnEndThatDiffersIsReported) {
  start();
  ASSERT_TRUE(playOneGame("Bob"));
  std::string text = gameText(games()[0]);
  const std::size_t end = text.rfind("end ");
  // All the commands before the end line stay, so the replay plays the same game and only the
  // claimed result is different. Searching from the back finds the last "end " in the text.
  text = text.substr(0, end) + "end 1 3 0 0\n";
  EXPECT_NE(replayText(text).replay->endMismatch(), "");
}

TEST_F(RecordingTest, AFieldSetupDuringTheGameCutsItsRecordingShortThere) {
  start();
  program->steer(Steering::Left);
  for (int i = 0; i < 5; ++i) {
    program->gameClockTick();
  }
  // The setup is applied from inside the dialog's callback, while openFieldSetup() is still
  // running, as a front end would do it. False here means there was no error to show.
  shell.onFieldSetup = [this] { EXPECT_FALSE(program->applyFieldSetup({40, 100, 0}, false)); };
  shell.fieldSetupAnswer = true;
  program->openFieldSetup();
  ASSERT_EQ(games().size(), 1U);
  const std::string text = gameText(games()[0]);
  std::string error;
  const auto recording = parseRecording(text, error);
  ASSERT_TRUE(recording) << error;
  EXPECT_TRUE(recording->cutShort);
  // The five ticks stand as one line, directly followed by the comment that says why the recording
  // stops. A cut recording has that comment in place of an end line.
  EXPECT_NE(text.find("key left\ntick 5\n# cut short: the field was set up"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("\nend "), std::string::npos);
  // With no end line there is nothing to disagree with, so the replay succeeds and simply stands
  // after the fifth tick.
  const Replayed cut = replayText(text);
  EXPECT_EQ(cut.status, 0);
  EXPECT_EQ(cut.replay->program().state().TickCount, 5);
  // Nothing more of that game is recorded; the next one is.
  for (int i = 0; i < 3; ++i) {
    // The game itself goes on after the setup. These ticks would show if the recorder took up the
    // old game again on the new field, where the keys recorded so far would mean something else.
    program->gameClockTick();
  }
  EXPECT_FALSE(program->recorder().active());
  ASSERT_TRUE(playOneGame("Bob"));
  EXPECT_TRUE(program->recorder().active()) << "the next game records again";
}

TEST_F(RecordingTest, ACueThatWouldNotOpenAtTheExitCutsTheRecordingShort) {
  start();
  program->steer(Steering::Up);
  for (int i = 0; i < 3; ++i) {
    program->gameClockTick();
  }
  // The gate lies on the head's next cell, and its cue cannot be opened.
  GameState& s = rules.state();
  // Positions are counted in the shell's units, with 9 to a cell and y growing downwards. A head
  // at y 135 that is heading up reaches y 126 on the next tick, and that is where the gate is put.
  s.ExitX = s.Body[0].x;
  s.ExitY = s.Body[0].y - 9;
  shell.failBackgroundOpen = true;
  program->gameClockTick();
  ASSERT_EQ(shell.errors.size(), 1U);
  // Whether a sound can be opened depends on the machine, so it is not part of the recording. A
  // replay would follow another path from here on, and therefore the recording has to stop at this
  // tick.
  EXPECT_TRUE(program->recorder().cutShort()) << "a replay would open the cue and go on";
  program->quit();
  ASSERT_EQ(games().size(), 1U);
  EXPECT_NE(gameText(games()[0]).find("# cut short: a sound could not be opened"),
            std::string::npos)
      << gameText(games()[0]);
}

TEST_F(RecordingTest, AGameWithoutATickLeavesNoFile) {
  start();
  // Both commands end the game that is waiting and start another. No tick was played in any of
  // them, so there is nothing worth a file, and that is no error either.
  program->newGame();
  program->chooseLevel(3);
  EXPECT_TRUE(games().empty());
  EXPECT_TRUE(shell.errors.empty());
}

TEST_F(RecordingTest, AnUnwritableFolderGivesOneMessageAndPlayGoesOn) {
  // A plain file under the folder's name means that the folder can neither be created nor be
  // written into, whatever rights the test runs with.
  test::writeBytes(dir / "games", "a file where the folder should be");
  start();
  ASSERT_TRUE(playOneGame("Bob"));
  ASSERT_TRUE(playOneGame("Bob"));
  // Two games failed to be saved, yet the player is told once. A message after each game would get
  // in the way of play.
  ASSERT_EQ(shell.errors.size(), 1U);
  EXPECT_NE(shell.errors[0].find("games"), std::string::npos) << shell.errors[0];
  EXPECT_EQ(program->fame().place(1).Name, "Ann");
  // The score of the game is not fixed here, so Bob may stand at any place below Ann's first. Only
  // his being in the table matters.
  EXPECT_TRUE(std::any_of(program->fame().places().begin(), program->fame().places().end(),
                          [](const FameEntry& e) { return e.Name == "Bob"; }))
      << "the games themselves counted";
}

TEST_F(RecordingTest, WatchingPlaysTheGameToItsEndWritingNothingAndGivesBackAWaitingGame) {
  start();
  ASSERT_TRUE(playOneGame("Bob"));
  const std::string text = gameText(games()[0]);
  // Kept for the whole test, as watchToEnd compares the watched game with this replay's program
  // when the end comes.
  Replayed replayed = replayText(text);

  const std::string iniBefore = test::readBytes(dir / "Zarn.ini");
  const FameTable fameBefore = program->fame();
  program->chooseLevel(4); // the player's own level, to come back to a waiting game on 0
  // Both counts are taken after chooseLevel() and before the watch, so that whatever is added
  // later belongs to the watch and to the waiting game that follows it.
  const std::size_t dialogsBefore = shell.dialogs.size();
  const std::size_t cuesBefore = shell.cues.size();
  ASSERT_EQ(program->startWatching(text), std::nullopt);
  ASSERT_TRUE(program->watching());
  // Drive the clocks and the wakes as the window would; stop at the end's wake.
  EXPECT_TRUE(watchToEnd(*program, shell, replayed.replay->program(), 100000));
  EXPECT_FALSE(program->watching());
  // The watched game's cues sound without holding the window, so the
  // watcher's key that ends it is heard at once; the game's own hold again.
  ASSERT_GT(shell.cues.size(), cuesBefore) << "the game lost its lives with their cues";
  const int unheld = shell.unheldCues;
  // A lower bound, as up to two of the new cues may belong to the game the player gets back. With
  // 7 cues since the watch began, at least 5 must have sounded without holding the window.
  EXPECT_GE(static_cast<std::size_t>(unheld), shell.cues.size() - cuesBefore - 2)
      << "all but the new game's own cues";
  EXPECT_EQ(test::readBytes(dir / "Zarn.ini"), iniBefore) << "nothing is written";
  EXPECT_EQ(program->fame().places(), fameBefore.places());
  EXPECT_EQ(shell.dialogs.size(), dialogsBefore) << "no name entry, no table";
  // The recording carries a speed and a level of its own, and the watch plays by them. Speed,
  // level and score must be the player's again afterwards, or the next game would start from those
  // of the watched one.
  EXPECT_EQ(program->speed(), 50);
  EXPECT_EQ(program->state().Level, 0);
  EXPECT_EQ(program->state().Score, 0.0);
  EXPECT_FALSE(shell.gameClock()) << "a waiting game";
  EXPECT_EQ(games().size(), 1U) << "the watched game is not recorded again";
  program->steer(Steering::Left);
  program->gameClockTick();
  program->newGame();
  // The count of unheld cues must stand still through a tick and a new game. A rise would mean
  // that the watch had left its way of playing cues switched on.
  EXPECT_EQ(shell.unheldCues, unheld) << "play holds for its cues again";
}

TEST_F(RecordingTest, AKeyStopsTheWatchAndIsNotPlayed) {
  start();
  ASSERT_TRUE(playOneGame("Bob"));
  ASSERT_EQ(program->startWatching(gameText(games()[0])), std::nullopt);
  // Twenty events bring the watch into the middle of the game. Where no clock has an event to
  // give, the wake carries it on.
  for (int i = 0; i < 20; ++i) {
    if (!clockEvent(*program, shell)) {
      program->watchWake();
    }
  }
  program->steer(Steering::Left);
  EXPECT_FALSE(program->watching());
  EXPECT_FALSE(shell.gameClock()) << "the key only stopped the watch";
  // A key that was played as well would have turned the waiting snake to the left and started its
  // clock. The heading still being up and the clock being off rule out both.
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
    // The language is switched while the program runs, so the reasons have to be worded when they
    // are asked for. The same texts are refused in both languages.
    program->chooseLanguage(russian);
    for (const auto& c : cases) {
      const std::optional<std::string> error = program->startWatching(c.text);
      ASSERT_TRUE(error) << c.text;
      EXPECT_NE(error->find(russian ? c.russian : c.english), std::string::npos) << *error;
      // A refused text must leave the program where it was, with the player's game and no
      // half-begun watch.
      EXPECT_FALSE(program->watching());
    }
  }
}

// --- Every game the window can produce ---------------------------------------

// Plays on with the greedy player until `done`, keys bringing back a lost
// life; false when it did not come within the bound.
bool playUntil(Program& program, FakeShell& shell, const std::function<bool()>& done) {
  // The condition is asked before each event, so the program is left exactly in the state that met
  // it. One more tick could already take the snake past it, or take Death and the drug off the
  // field again.
  for (int step = 0; step < 20000; ++step) {
    if (done()) {
      return true;
    }
    if (!clockEvent(program, shell)) {
      // When no clock has an event to give, the game is standing still after a lost life or before
      // its first move, and a key sets it going. Otherwise the greedy player steers, with the step
      // number handed on to it.
      program.steer(Steering::Left);
    } else {
      steer(program, step);
    }
  }
  // Asked once more, because the last event of the loop may have been the one that met the
  // condition.
  return done();
}

// A seed whose round start, on a waiting level-0 round of a 30-cell field,
// draws its first food at `cell`: the draw that a Death or drug lying there
// turns away. The search is fixed, so the seed is the same on every run.
std::uint32_t seedDrawingFoodAt(Position cell) {
  // One Replay serves the whole search, since laying out a round anew costs far less than building
  // a program. Its default options give the 30-cell field that the tests' shell has.
  Replay scratch(ReplayOptions{});
  for (std::uint32_t seed = 1; seed < 200000; ++seed) {
    scratch.execute("seed " + std::to_string(seed));
    // The zeros put neither Death nor the drug in the way of the first food, so what is read back
    // is the plain draw. In the game under test the same seed first draws this cell and has to
    // turn it away.
    scratch.execute("round 0 0 0 0 1");
    if (scratch.program().state().Foods.at(0) == cell) {
      return seed;
    }
  }
  // A search without a result fails the test here. The 0 is returned only because something must
  // be, and it is no seed that was found.
  ADD_FAILURE() << "no seed draws the first food at the cell";
  return 0;
}

struct WindowGame {
  std::string what;
  // Written to the settings file before the program starts, so a case chooses its table and speed
  // here and not by commands.
  std::string settings;
  // Plays up to the end of the game under test; its recording is then the
  // newest. It says whether the program now stands where that game ended.
  std::function<bool()> play;
};

TEST_F(RecordingTest, EveryGameTheWindowMakesReplaysAndWatchesToItsEnd) {
  std::string Slow = FameSettings;
  // The 8 is the length of "Speed=50". Another speed in FameSettings would have to change this
  // line too.
  Slow.replace(Slow.find("Speed=50"), 8, "Speed=200");
  // Some places are left out and others hold scores below zero, and one name has a space in it.
  // The recording must carry all of them as they stand.
  const std::string NegativeFame = "[fame]\nScore1=50\nName1=Ann\nScore6=-5\nName6=x\nScore7=-5\n"
                                   "Name7=y\nScore8=-20\nName8=Zed Z\n[options]\nSpeed=50\n";
  // Seven places are out of reach and the last holds 0, so a game with any score above zero ends
  // up exactly at the eighth.
  const std::string LastPlaceOpen = "[fame]\nScore1=9000\nScore2=9000\nScore3=9000\nScore4=9000\n"
                                    "Score5=9000\nScore6=9000\nScore7=9000\nScore8=0\n"
                                    "[options]\nSpeed=50\n";
  const auto game = [this] { return playOneGame("Bob"); };
  // The first game of the window ends while its Death and drug are on the
  // field. The next round's first food may be drawn on one of their cells,
  // and the table may be cleared before that round is played.
  enum class Draw { Anywhere, OnDeath, OnDrug };
  // Returns the play function for a case and does not play anything itself. It captures by value,
  // since its arguments are gone by the time the case is run.
  const auto afterItems = [this, game](Draw draw, bool clearTable = false) {
    return [this, game, draw, clearTable] {
      program->steer(Steering::Left);
      const GameState& s = program->state();
      EXPECT_TRUE(playUntil(*program, shell, [&s] { return s.DeathOn && s.DrugOn; }));
      // State positions are in units of the real cell, so dividing by its size gives cell numbers.
      // With a cell of 9, a Death at (45, 63) lies in cell (5, 7). The round line of a recording
      // speaks of cells, while the seed search compares positions on a field whose cells are 9
      // wide.
      const std::int32_t rc = program->engine().board().RealCell;
      const Position death{s.DeathPos.x / rc, s.DeathPos.y / rc};
      const Position drug{s.DrugPos.x / rc, s.DrugPos.y / rc};
      if (draw != Draw::Anywhere) {
        const Position at = draw == Draw::OnDeath ? death : drug;
        // Has to be set before newGame(), because that call starts the round that takes the seed.
        // Set later, it would go to some other round and the draw would fall elsewhere.
        nextSeed = seedDrawingFoodAt({at.x * 9, at.y * 9});
      }
      program->newGame();
      // Whatever was drawn, the first food may not lie where Death or the drug of the last game
      // lay. For the chosen seeds this shows that the draw was really turned away.
      EXPECT_NE(s.Foods.at(0), (Position{death.x * rc, death.y * rc}));
      EXPECT_NE(s.Foods.at(0), (Position{drug.x * rc, drug.y * rc}));
      if (clearTable) {
        // Clearing happens while the table is shown, so the callback is swapped for this one
        // opening and then put back. The usual callback is needed again when the game to come
        // shows the table.
        shell.onFame = [this] { program->fameClear(); };
        program->openHallOfFame();
        shell.onFame = [this] { program->fameShown(); };
      }
      const bool ended = game();
      // With Death in cell (5, 7) and the drug in (12, 3) the text must hold "round 5 7 12 3 ".
      // The space at the end keeps a 3 from matching the start of 30.
      const std::string round = "\nround " + std::to_string(death.x) + " " +
                                std::to_string(death.y) + " " + std::to_string(drug.x) + " " +
                                std::to_string(drug.y) + " ";
      EXPECT_NE(gameText(this->games().back()).find(round), std::string::npos)
          << "the round is laid out with the cells its first food kept off";
      return ended;
    };
  };
  std::vector<WindowGame> games = {
      {"a game at 50 ms", FameSettings, game},
      {"a game below zero at 200 ms", Slow,
       [&] {
         const bool ended = game();
         // At this slow speed the game's result drops below zero, which puts a negative number
         // into the end line and checks that it survives being written and read.
         EXPECT_LT(program->state().LastScore, 0) << "food is worth less than nothing";
         return ended;
       }},
      {"a game from a table with places below zero", NegativeFame, game},
      {"a game that takes the eighth place", LastPlaceOpen,
       [&] {
         const bool ended = game();
         // Makes sure the case is what it says. If the game took no place, the recording would say
         // nothing about the last one.
         EXPECT_EQ(program->fame().place(8).Name, "Bob");
         return ended;
       }},
      {"a game after one that ended with Death and the drug out", FameSettings,
       afterItems(Draw::Anywhere)},
      {"a game whose first food is drawn on the last game's Death", FameSettings,
       afterItems(Draw::OnDeath)},
      {"a game whose first food is drawn on the last game's drug", FameSettings,
       afterItems(Draw::OnDrug)},
      {"the same, with the table cleared before it", FameSettings, afterItems(Draw::OnDeath, true)},
      {"a game after a field setup", FameSettings,
       [&] {
         // Unlike the setup in the middle of a game, this one comes before any tick, so the game
         // that follows is recorded whole, on the field it was really played on.
         shell.onFieldSetup = [this] {
           EXPECT_FALSE(program->applyFieldSetup({40, 100, 0}, true));
         };
         shell.fieldSetupAnswer = true;
         program->openFieldSetup();
         return game();
       }},
      {"a game after a speed preset", FameSettings,
       [&] {
         program->chooseSpeed(SpeedItem::Slow);
         return game();
       }},
      {"a game after the speed dialog", FameSettings,
       [&] {
         // The shell answers the dialog with this number, which is not one of the tests' usual
         // speeds. The recording has to name the speed in use and not a preset.
         shell.speedAnswer = 170;
         program->openSpeedDialog();
         return game();
       }},
      {"a game ended by a level item", FameSettings,
       [&] {
         program->steer(Steering::Left);
         const GameState& s = program->state();
         EXPECT_TRUE(playUntil(*program, shell, [&s] { return s.FoodsEaten >= 2; }));
         // Choosing a level ends the game that is under way. Two foods have been eaten by then, so
         // the recording has a score and some growth to agree on.
         program->chooseLevel(6);
         return true;
       }},
      {"a game ended by a speed command", FameSettings,
       [&] {
         program->steer(Steering::Left);
         const GameState& s = program->state();
         EXPECT_TRUE(playUntil(*program, shell, [&s] { return s.FoodsEaten >= 2; }));
         program->chooseSpeed(SpeedItem::Slow);
         return true;
       }},
      {"a game ended by closing the window", FameSettings,
       [&] {
         program->steer(Steering::Left);
         const GameState& s = program->state();
         EXPECT_TRUE(playUntil(*program, shell, [&s] { return s.FoodsEaten >= 2; }));
         // Nothing is played after quitting, so the program still stands at the end of this game
         // and can be compared with its replay.
         program->quit();
         return true;
       }},
  };
  for (int level = 1; level <= 10; ++level) {
    // The level is captured by value: these functions run after the loop, when its variable no
    // longer exists.
    games.push_back({"a game on level " + std::to_string(level), FameSettings, [this, level, game] {
                       program->chooseLevel(level);
                       return game();
                     }});
  }

  // A failed check ends that game's checks only.
  const auto check = [this](const WindowGame& g) {
    // The program has to go before the shell is replaced, as it works through that shell's ports.
    // The new shell also drops the callbacks and counts of the case before.
    program.reset();
    shell = FakeShell(30, 9);
    // With the same first seed a case does not depend on which cases ran before it, and it can be
    // looked into alone.
    seedCounter = 99;
    // Emptied so that the newest recording is sure to come from this case, even if the case should
    // fail to write one.
    fs::remove_all(dir / "games");
    start(g.settings);
    const bool standsAtTheEnd = g.play();
    ASSERT_FALSE(this->games().empty());
    // The local vector `games` hides the fixture's method of that name, hence the `this`.
    const fs::path file = dir / "games" / this->games().back().fileName;
    const std::string text = test::readBytes(file);
    std::string error;
    const std::optional<Recording> recording = parseRecording(text, error);
    ASSERT_TRUE(recording) << error;
    ASSERT_FALSE(recording->cutShort) << text;
    // An end line has to be the very last command. Without it the replay would have nothing to
    // compare itself with, and the checks below would pass for any game that plays at all.
    ASSERT_EQ(recording->commands.back().command, Command::End) << text;

    // The real zarn-replay reaches the end line and agrees with it.
    test::ReplayProcess played({"--play", file.string()});
    const int status = played.finish(std::chrono::seconds(30));
    EXPECT_EQ(status, 0) << played.err() << text;
    // The program prints the state once per command, the end line included. A missing line would
    // mean a command that was skipped, or a run that stopped early with status 0.
    EXPECT_EQ(static_cast<std::size_t>(std::count(played.out().begin(), played.out().end(), '\n')),
              recording->commands.size())
        << "a line for every command";

    const Replayed replayed = replayText(text);
    EXPECT_EQ(replayed.replay->endMismatch(), "");
    // The comparison makes sense only while the program has not moved on from the end of the
    // recorded game, and the case itself says whether that is so.
    if (standsAtTheEnd) {
      expectSameEnd(replayed.replay->program(), *program);
    }
    // The search starts two from the end to pass over the final newline. For "a\nb\n" it starts at
    // index 2, finds the newline at 1 and takes "b\n". With a single line nothing is found, and
    // npos + 1 is 0, which takes the whole output.
    const std::string lastLine =
        played.out().substr(played.out().rfind('\n', played.out().size() - 2) + 1);
    EXPECT_EQ(lastLine, replayed.replay->stateJson() + "\n");

    // The window's watch plays it to the same end.
    ASSERT_EQ(program->startWatching(text), std::nullopt);
    // By now the separate process, the replay in this process and the watch have all played the
    // same text, and all must agree on where it ends.
    EXPECT_TRUE(watchToEnd(*program, shell, replayed.replay->program(), 200000));
  };
  for (const WindowGame& g : games) {
    SCOPED_TRACE(g.what);
    check(g);
  }
}

// --- Keeping ----------------------------------------------------------------

StoredGame game(std::uint64_t number, std::optional<FameEntry> entry = std::nullopt) {
  // The number is written without leading zeros, unlike in the names the store gives. That does no
  // harm, as these games exist only in memory and the names are just compared.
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
  // Index 2 is game 3, since the numbers start at 1. Games 11 to 30 stay as the latest twenty.
  // Ann's one entry is answered by game 26, so the older game 3 goes. Bob's two entries keep games
  // 7 and 5, the newest of his three, and game 2 goes. Game 8 belongs to nobody in the table.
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
    // Both lists are sorted because the order of deletion is not part of the rule. Sorting by text
    // puts game-10 next to game-1, which is fine as long as both are sorted alike.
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
  FileError error;
  // Saved before its entry is in the table. As the only game it is among the latest twenty, so it
  // is not yet the table that keeps it.
  ASSERT_TRUE(store.save(famous, fame, error));
  fame.insert(77, "Ann Lee");
  for (int i = 0; i < 24; ++i) {
    // With game 1 there are now 25 games. The latest twenty are 6 to 25, and game 1 stays beside
    // them for Ann Lee's entry, which makes 21.
    ASSERT_TRUE(store.save(plain, fame, error));
  }
  const std::vector<StoredGame> kept = store.list();
  ASSERT_EQ(kept.size(), 21U);
  EXPECT_EQ(kept.front().fileName, "game-000001.zarn");
  EXPECT_EQ(kept.front().entry, (FameEntry{"Ann Lee", 77}));
  EXPECT_EQ(kept[1].fileName, "game-000006.zarn");
  EXPECT_EQ(kept.back().fileName, "game-000025.zarn");
  // Once the entry has left the table, its game goes with the next save.
  fame.clear();
  // This is game 26, so the latest twenty are 7 to 26. Nothing speaks for game 1 any more, and it
  // goes together with game 6.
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
  // Numbers are padded to six digits and grow longer only when they must, up to 999999999. So
  // "game-09" is too short and "game-0000012" has zeros it should not have, and neither counts. A
  // number past the limit is passed over, and the highest of the rest decides.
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
      {"the last number left", {"game-999999998.zarn"}, "game-999999999.zarn"},
      {"the last number in use: the lowest free one", {"game-999999999.zarn"}, "game-000001.zarn"},
      {"the last number and a low one in use",
       {"game-000001.zarn", "game-000003.zarn", "game-999999999.zarn"},
       "game-000002.zarn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    fs::create_directories(dir / "games");
    for (const std::string& name : c.files) {
      test::writeBytes(dir / "games" / name, theirs);
    }
    if (c.pipe != nullptr) {
      // The pipe is no recording and does not count as the highest, so number 3 is tried first.
      // The name turns out to be taken, and the game moves on to 4.
      ASSERT_EQ(::mkfifo((dir / "games" / c.pipe).c_str(), 0600), 0);
    }
    FileError error;
    EXPECT_EQ(RecordingStore(dir / "games").save(plain, FameTable(), error), !c.written.empty())
        << fileErrorText(error, false, true);
    if (!c.written.empty()) {
      EXPECT_EQ(test::readBytes(dir / "games" / c.written), plain);
    }
    for (const std::string& name : c.files) {
      // The files hold a text that is no recording at all. A name of Zarn's form is enough for it
      // to be counted, and neither the writing nor the pruning may touch it.
      EXPECT_EQ(test::readBytes(dir / "games" / name), theirs) << name << " is left alone";
    }
    if (c.pipe != nullptr) {
      EXPECT_TRUE(fs::is_fifo(dir / "games" / c.pipe));
    }
  }
}

TEST(RecordingKeep, AFolderWithNoFreeNumberSaysSo) {
  // Every number that could come next is taken by an entry that is not a
  // recording, so no number is free.
  test::TempDir dir;
  fs::create_directories(dir / "games");
  // With the highest number in use there is nothing after it, so the search goes back to the low
  // numbers, which the links below have taken.
  test::writeBytes(dir / "games" / "game-999999999.zarn", "theirs\n");
  for (std::uint64_t n = 1; n <= 100; ++n) {
    // The links lead nowhere, so a check that follows them would call these names free. Creating a
    // file under such a name without overwriting still fails, because the link itself is there.
    fs::create_symlink("nowhere", dir / "games" / gameFileName(n));
  }
  FileError error;
  EXPECT_FALSE(RecordingStore(dir / "games").save("# game\n", FameTable(), error));
  // Told apart from an ordinary write error, because no system error describes it and the message
  // has to explain it by itself.
  EXPECT_TRUE(error.noFreeNumber);
  EXPECT_EQ(fileErrorText(error, false, true),
            (dir / "games").string() + ": no free recording number is left in the folder");
  EXPECT_EQ(test::readBytes(dir / "games" / "game-999999999.zarn"), "theirs\n");
}

TEST(RecordingKeep, PastTheLastNumberTheNewGamesAreTheLatest) {
  test::TempDir dir;
  fs::create_directories(dir / "games");
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (std::uint64_t n = MaxGameNumber - 19; n <= MaxGameNumber; ++n) {
    const fs::path file = dir / "games" / gameFileName(n);
    test::writeBytes(file, "# old game\n");
    // The subtraction wraps below zero and adding 20 brings it back: the first file gets 1 second
    // and the last 20. The files' ages thus follow their numbers, and all are a day older than the
    // games saved next.
    fs::last_write_time(file, longAgo + std::chrono::seconds(n - MaxGameNumber + 20));
  }
  RecordingStore store(dir / "games");
  FileError error;
  for (int i = 0; i < 3; ++i) {
    // The last number is in use, so these take 1, 2 and 3, the lowest free ones. By number they
    // would be the oldest of all, and only their times show that they are the newest.
    ASSERT_TRUE(store.save("# new game\n", FameTable(), error));
  }
  const std::vector<StoredGame> kept = store.list();
  ASSERT_EQ(kept.size(), KeptLatestGames);
  EXPECT_EQ(kept.front().fileName, gameFileName(MaxGameNumber - 16)) << "the oldest three went";
  EXPECT_EQ(kept.back().fileName, "game-000003.zarn") << "the newest game stays the newest";
  // Pruning by number would have deleted this game as soon as it was written.
  EXPECT_TRUE(fs::exists(dir / "games" / "game-000001.zarn"));
}

TEST(RecordingKeep, ALinkIsNeitherNumberedNorPrunedWhereverItPoints) {
  struct Case {
    const char* what;
    // Creates the link and, unless it is to lead nowhere, the thing it points to. The target lies
    // outside the recordings folder, where pruning has no business.
    std::function<void(const fs::path& link, const fs::path& outside)> make;
    const char* target; // what the link points to, which must stay
  };
  const Case cases[] = {
      {"to a file",
       [](const fs::path& link, const fs::path& outside) {
         test::writeBytes(outside / "mine.zarn", recordingFirstLine() + "\nend 0 3 0 0\n");
         fs::create_symlink(outside / "mine.zarn", link);
       },
       "mine.zarn"},
      {"to a folder",
       [](const fs::path& link, const fs::path& outside) {
         fs::create_directories(outside / "folder");
         fs::create_directory_symlink(outside / "folder", link);
       },
       "folder"},
      {"to nothing",
       [](const fs::path& link, const fs::path& outside) {
         fs::create_symlink(outside / "gone.zarn", link);
       },
       nullptr},
  };
  const std::string plain = recordingFirstLine() + "\ntick 3\nend 0 3 0 0\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    fs::create_directories(dir / "games");
    fs::create_directories(dir / "outside");
    // The oldest name and the highest: a link at either is no game of Zarn's.
    c.make(dir / "games" / "game-000001.zarn", dir / "outside");
    // A link to the other link, under a number far above the games. If it were counted, the next
    // game would be 901.
    fs::create_symlink(dir / "games" / "game-000001.zarn", dir / "games" / "game-000900.zarn");
    // Games 2 to 21 make exactly the twenty that are kept, so a single save is enough to push one
    // out, and the link called game 1 would be the first to go if it were taken for a game.
    for (std::uint64_t n = 2; n <= KeptLatestGames + 1; ++n) {
      test::writeBytes(dir / "games" / gameFileName(n), plain);
    }
    RecordingStore store(dir / "games");
    EXPECT_EQ(store.list().size(), KeptLatestGames);
    FileError error;
    std::string saved;
    ASSERT_TRUE(store.save(plain, FameTable(), error, {}, &saved));
    // The highest real recording is 21, so the new one is 22. The link with 900 has no say in it.
    EXPECT_EQ(saved, gameFileName(KeptLatestGames + 2)) << "one past the highest recording";
    EXPECT_TRUE(fs::is_symlink(dir / "games" / "game-000001.zarn")) << "the link stays";
    EXPECT_TRUE(fs::is_symlink(dir / "games" / "game-000900.zarn"));
    EXPECT_FALSE(fs::exists(dir / "games" / "game-000002.zarn")) << "the oldest game went";
    EXPECT_EQ(store.list().size(), KeptLatestGames);
    if (c.target != nullptr) {
      EXPECT_TRUE(fs::exists(dir / "outside" / c.target));
    }
  }
}

// System calls that hold the write at one point for good, so that the test
// can kill the process there.
class StoppingCalls : public FileCalls {
public:
  // The three points in the order a save reaches them: the content is made durable, then the name
  // is given, then the folder that holds the name is made durable.
  enum class At { ContentSync, Naming, FolderSync };
  StoppingCalls(At at, int tell) : at_(at), tell_(tell) {}
  int sync(int fd) override {
    struct stat info {};
    // The same call syncs the recording and its folder, and the kind of the descriptor tells which
    // of the two it is. If fstat fails, it is treated as content.
    const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    if ((at_ == At::ContentSync && !folder) || (at_ == At::FolderSync && folder)) {
      stop();
    }
    return FileCalls::sync(fd);
  }
  // A file can get its name from its descriptor or from a temporary name, depending on the file
  // system. Both ways stop before the name exists, so the test holds whichever is used.
  int link(int fd, const char* path) override {
    if (at_ == At::Naming) {
      stop();
    }
    return FileCalls::link(fd, path);
  }
  int linkPath(const char* from, const char* to) override {
    if (at_ == At::Naming) {
      stop();
    }
    return FileCalls::linkPath(from, to);
  }

private:
  // The byte tells the parent that the point is reached, so the parent need not guess with a
  // delay. The process then waits in a loop, since pause() returns after a handled signal, and the
  // write must not go on.
  void stop() {
    const char byte = 'x';
    [[maybe_unused]] const ssize_t told = ::write(tell_, &byte, 1);
    for (;;) {
      ::pause(); // until the kill
    }
  }
  At at_;
  int tell_;
};

TEST(RecordingKeep, AKillAtAnyMomentLeavesNoGameOrTheWholeOne) {
  struct Case {
    const char* what;
    StoppingCalls::At at;
    bool whole; // the game stands, whole; else there is none
  };
  const Case cases[] = {
      {"while the content goes to the disk", StoppingCalls::At::ContentSync, false},
      {"as the name is given", StoppingCalls::At::Naming, false},
      {"while the folder goes to the disk", StoppingCalls::At::FolderSync, true},
  };
  // The 2000 repeats add 28,000 bytes, so a recording cut off in the middle would be seen in the
  // comparison of the whole text.
  std::string text = recordingFirstLine() + "\n";
  for (int i = 0; i < 2000; ++i) {
    text += "key up\ntick 1\n";
  }
  text += "end 0 3 0 0\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    fs::create_directories(dir / "games");
    int stopped[2];
    ASSERT_EQ(::pipe(stopped), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(stopped[0]);
      StoppingCalls calls(c.at, stopped[1]);
      FileError error;
      // The child runs the real save with calls that stop at the chosen point. The _exit after it
      // ends the child without running the test framework's own cleanup a second time.
      RecordingStore(dir / "games", calls).save(text, FameTable(), error);
      ::_exit(0);
    }
    ::close(stopped[1]);
    char byte = 0;
    // Blocks until the child tells. If the child ended without reaching the point, its end of the
    // pipe would close and read would give 0, because the parent has closed its own writing end
    // above.
    EXPECT_EQ(::read(stopped[0], &byte, 1), 1) << "the write reached the point";
    ::close(stopped[0]);
    // Looks at the folder itself and not through the store's list, so that a temporary or
    // half-written file under any name would show up too.
    const auto gameFiles = [&] {
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(dir / "games")) {
        names.push_back(entry.path().filename().string());
      }
      return names;
    };
    // Held there, the name stands only once the whole content does.
    const std::vector<std::string> held = gameFiles();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Confirms that the child was still held when the signal came. One that had run to its end
    // would have exited normally, and the test would have shown nothing about a kill.
    EXPECT_TRUE(WIFSIGNALED(status));
    // The kill itself changes nothing: what another process could see while the write was held is
    // what is left afterwards.
    EXPECT_EQ(gameFiles(), held);
    // Only the last point lies after the naming. There the game must already be there with all its
    // content, even though the folder has not been synced.
    if (c.whole) {
      ASSERT_EQ(held, std::vector<std::string>{"game-000001.zarn"});
      EXPECT_EQ(test::readBytes(dir / "games" / "game-000001.zarn"), text);
    } else {
      EXPECT_EQ(held, std::vector<std::string>{}) << "no name, not even an empty file";
      EXPECT_TRUE(RecordingStore(dir / "games").list().empty());
    }
  }
}

// A file system without unnamed files, and one without hard links either.
class PlainerCalls : public FileCalls {
public:
  explicit PlainerCalls(bool links) : links_(links) {}
  int makeUnnamed(const char*, mode_t) override {
    // What Linux reports when a file system cannot make a file without a name. The save then has
    // to write under a temporary name first.
    errno = EOPNOTSUPP;
    return -1;
  }
  int linkPath(const char* from, const char* to) override {
    if (links_) {
      return FileCalls::linkPath(from, to);
    }
    // The error link() gives where hard links are not supported. It must be told apart from a name
    // that is taken, which would only call for the next number.
    errno = EPERM;
    return -1;
  }

private:
  bool links_;
};

TEST(RecordingKeep, WithoutUnnamedFilesOrLinksTheGameStillNeverReplacesOne) {
  for (const bool links : {true, false}) {
    SCOPED_TRACE(links ? "hard links" : "no hard links");
    test::TempDir dir;
    fs::create_directories(dir / "games");
    // Number 1 belongs to a file already there and number 2 to the pipe, so the game ends up as 3.
    // A plain rename would replace a file without asking, which is why both names are checked
    // afterwards.
    test::writeBytes(dir / "games" / "game-000001.zarn", "theirs\n");
    // Taken by a pipe, which the listing does not see.
    ASSERT_EQ(::mkfifo((dir / "games" / "game-000002.zarn").c_str(), 0600), 0);
    PlainerCalls calls(links);
    FileError error;
    std::string saved;
    ASSERT_TRUE(
        RecordingStore(dir / "games", calls).save("# game\n", FameTable(), error, {}, &saved))
        << fileErrorText(error, false, true);
    EXPECT_EQ(saved, "game-000003.zarn");
    EXPECT_EQ(test::readBytes(dir / "games" / saved), "# game\n");
    EXPECT_EQ(test::readBytes(dir / "games" / "game-000001.zarn"), "theirs\n");
    EXPECT_TRUE(fs::is_fifo(dir / "games" / "game-000002.zarn"));
    // The three entries are the old file, the pipe and the new game. A fourth would be a temporary
    // file left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "games"), fs::directory_iterator()), 3)
        << "no temporary file is left";
  }
}

TEST(RecordingKeep, TheFolderFollowsXdgDataHome) {
  // An absolute data folder wins over the home folder. An empty or relative one is passed over,
  // since a relative path would depend on where the program was started. With no home folder
  // either, there is no place to record to.
  EXPECT_EQ(recordingsFolder("/data", "/home/a"), fs::path("/data/zarn/games"));
  EXPECT_EQ(recordingsFolder("", "/home/a"), fs::path("/home/a/.local/share/zarn/games"));
  EXPECT_EQ(recordingsFolder("relative", "/home/a"), fs::path("/home/a/.local/share/zarn/games"));
  EXPECT_EQ(recordingsFolder("", ""), std::nullopt);
}

// --- The language ------------------------------------------------------------

TEST(RecordingLanguage, EveryCommandReadsBackAsWritten) {
  // The lines include the outer limits, such as speed 20 and 300, level 10 and the lowest 32-bit
  // score. Names are kept to the last character: the one in "fame 8 0 8. " ends with a space,
  // which has to come back.
  const char* lines[] = {"key left",
                         "key 32",
                         "tick",
                         "tick 17",
                         "tick 10000000",
                         "key 65535",
                         "speed 300",
                         "end 5 1000 0 8 Max",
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
                         "end 0 1 4 0",
                         "end 77 0 10 1 Zed",
                         "end -14 3 0 0",
                         "fame 1 -5 x",
                         "end -2147483648 3 0 0"};
  for (const char* line : lines) {
    std::string error;
    const auto command = parseRecordedCommand(line, error);
    ASSERT_TRUE(command) << line << ": " << error;
    EXPECT_EQ(formatRecordedCommand(*command), line);
  }
  // Many of these lie one step past a limit that is accepted above: speed 19 and 301, level 11,
  // key 65536, field 0 and 1001. The others have a missing number, a word for a number or a plus
  // sign.
  for (const char* bad : {"level 11",
                          "speed 19",
                          "fame 0 1 A",
                          "round 1 2 3 4 2",
                          "seed -1",
                          "end 1 2 3",
                          "field 0",
                          "tick x",
                          "key",
                          "end -2147483649 3 0 0",
                          "fame 1 +5 x",
                          "end 77 0 11 1 Zed",
                          "tick 10000001",
                          "key 65536",
                          "speed 301",
                          "seed 4294967296",
                          "field 1001",
                          "fame 9 1 A",
                          "end 5 1001 0 0",
                          "end 5 3 0 9 Max"}) {
    std::string error;
    EXPECT_FALSE(parseRecordedCommand(bad, error)) << bad;
    // A refusal without a reason would leave the player with nothing but a line number.
    EXPECT_NE(error, "") << bad;
  }
}

// --- The daily game ----------------------------------------------------------

const DailyDate Christmas{2026, 12, 25};

// One fixed script, the same for every run of a day.
std::string runDailyScript(Replay& replay) {
  // The snake stays clear of the walls: the game of the day is still on.
  for (const char* line : {"key up", "tick 10", "key left", "tick 8", "key up", "tick 10"}) {
    // A line that is refused fails the test but does not stop the script. The state returned at
    // the end is the whole state line, so any difference between two runs shows.
    EXPECT_TRUE(replay.execute(line)) << line;
  }
  return replay.stateJson();
}

TEST_F(RecordingTest, ADayHasOneGameWhateverTheClockAndAnotherDayAnother) {
  ReplayOptions options;
  options.daily = Christmas;
  Replay first(options);
  // The replay's clock seeds differ from run to run; a day's game does not.
  Replay again(options);
  // The options were already used for the first two replays, and changing them here affects only
  // the one built next.
  options.daily = DailyDate{2026, 12, 26};
  Replay nextDay(options);
  const std::string played = runDailyScript(first);
  EXPECT_TRUE(first.program().playingDaily());
  EXPECT_EQ(runDailyScript(again), played);
  EXPECT_NE(runDailyScript(nextDay), played);

  // The window's program, with other settings and other clock seeds, meets
  // the same game on the same day.
  start();
  ASSERT_EQ(program->startDaily(Christmas), std::nullopt);
  // The settings of this program say 50, so these checks show that the day's own rules replace
  // them while the daily game is on.
  EXPECT_EQ(program->speed(), DailyRules::Speed);
  EXPECT_EQ(program->settings().FieldSize, DailyRules::FieldSize);
  program->steer(Steering::Left);
  // Forty events from the window's clocks stand against "tick 40" in the replay. The tick counts
  // are compared below, so an event that was not a tick would be noticed.
  for (int i = 0; i < 40; ++i) {
    clockEvent(*program, shell);
  }
  options.daily = Christmas;
  Replay sameStart(options);
  ASSERT_TRUE(sameStart.execute("key left"));
  ASSERT_TRUE(sameStart.execute("tick 40"));
  EXPECT_EQ(program->state().Foods, sameStart.program().state().Foods);
  EXPECT_EQ(program->state().Body[0], sameStart.program().state().Body[0]);
  EXPECT_EQ(program->state().DeathPos, sameStart.program().state().DeathPos);
  EXPECT_EQ(program->state().TickCount, sameStart.program().state().TickCount);
  EXPECT_EQ(program->state().Lives, sameStart.program().state().Lives);

  // A refused day says why.
  const std::pair<const char*, const char*> refused[] = {
      {"2026-02-29", "--daily 2026-02-29: that day does not exist: 2026-02 has 28 days"},
      {"2026-02-30", "--daily 2026-02-30: that day does not exist: 2026-02 has 28 days"},
      {"2026-04-31", "--daily 2026-04-31: that day does not exist: 2026-04 has 30 days"},
      {"2026-13-01", "--daily 2026-13-01: there is no month 13"},
      {"1969-12-31", "--daily 1969-12-31: the year must be 1970 to 9999"},
      {"26-1-1", "--daily 26-1-1: not a day of the form YYYY-MM-DD"},
  };
  for (const auto& [day, message] : refused) {
    std::string error;
    const char* bad[] = {"zarn-replay", "--daily", day};
    EXPECT_FALSE(parseReplayOptions(3, bad, error));
    EXPECT_EQ(error, message);
  }
  // 2028 can be divided by 4 and has this day, unlike 2026 in the refused list above.
  EXPECT_EQ(dailyDateError("2028-02-29"), "") << "a leap day";
}

// The "foods" of a state line of zarn-replay.
std::string foodsOf(const std::string& json) {
  // Cuts out the text from the key up to the gate that follows it, so two state lines can be
  // compared by their food alone. If either mark is missing the result is empty, and the caller
  // has to rule that out, as two empty texts would be equal.
  const std::size_t from = json.find("\"foods\":");
  const std::size_t to = json.find(",\"gate\"", from);
  return from == std::string::npos || to == std::string::npos ? "" : json.substr(from, to - from);
}

// Round 0 of a day is laid out from the day's round-0 seed, in the window and
// in zarn-replay --daily alike.
TEST_F(RecordingTest, ADailyGameStartsFromItsDaysFirstSeed) {
  const std::int32_t date = dateNumber(Christmas);
  // A round of the daily rules started from `seed`: its food, and the food
  // as zarn-replay says it.
  struct Round {
    std::vector<Position> foods;
    std::string json;
  };
  // Builds the round without the daily option: it sets the day's field and speed by hand and gives
  // the seed itself. What comes out does not depend on the code that starts a daily game, and can
  // be used to check it.
  const auto roundOf = [](std::uint32_t seed) {
    ReplayOptions options;
    options.field = DailyRules::FieldSize;
    options.speed = DailyRules::Speed;
    Replay replay(options);
    EXPECT_TRUE(replay.execute("seed " + std::to_string(seed)));
    EXPECT_TRUE(replay.execute("new"));
    return Round{replay.program().state().Foods, foodsOf(replay.stateJson())};
  };
  const Round first = roundOf(dailySeed(date, 0));
  ASSERT_NE(first.json, "");
  // If rounds 0 and 1 had the same food, the checks below could not tell whether the first seed or
  // a later one was used.
  ASSERT_NE(first.foods, roundOf(dailySeed(date, 1)).foods) << "the seeds tell the rounds apart";

  start();
  ASSERT_EQ(program->startDaily(Christmas), std::nullopt);
  EXPECT_EQ(program->state().Foods, first.foods) << "the window";

  test::ReplayProcess replay({"--daily", formatDailyDate(Christmas)});
  // Playing no ticks still brings back a state line, which shows the round as it was laid out
  // before the snake has moved.
  ASSERT_TRUE(replay.send("tick 0\n"));
  const std::optional<std::string> line = replay.line(std::chrono::seconds(5));
  ASSERT_TRUE(line) << replay.err();
  EXPECT_EQ(foodsOf(*line), first.json) << "zarn-replay --daily";

  // And the recording gives each round its seed of the day, in order.
  ASSERT_TRUE(playOneGame("Dee"));
  ASSERT_EQ(games().size(), 1U);
  std::istringstream text(gameText(games()[0]));
  std::uint32_t round = 0;
  // The rounds are counted by their seed lines, so a seed that was left out, repeated or taken
  // from the clock puts the text and the count out of step.
  for (std::string l; std::getline(text, l);) {
    if (l.starts_with("seed ")) {
      EXPECT_EQ(l, "seed " + std::to_string(dailySeed(date, round))) << "round " << round;
      ++round;
    }
  }
  // Without this a recording that has no seed lines would pass, because the loop would have
  // compared nothing.
  EXPECT_GE(round, 1U);
}

TEST_F(RecordingTest, ADailyGameReplaysToItsEndAndItsDayKeepsItsGame) {
  start();
  const FameTable fameBefore = program->fame();
  ASSERT_EQ(program->startDaily(Christmas), std::nullopt);
  ASSERT_TRUE(playOneGame("Dee"));
  // Copied because the start of a second program further down replaces the one this state belongs
  // to.
  const GameState ended = program->state();
  ASSERT_GT(ended.LastScore, 0);
  EXPECT_FALSE(program->playingDaily());
  EXPECT_EQ(program->speed(), 50) << "the player's own speed is back";
  EXPECT_EQ(program->fame().places(), fameBefore.places()) << "the day's table took the score";

  ASSERT_EQ(games().size(), 1U);
  const std::string text = gameText(games()[0]);
  // The recording carries the speed of the day, 100, and not the player's 50, so it can be
  // replayed without knowing that it was a daily game.
  EXPECT_EQ(text.rfind(recordingFirstLine() + "\nfield 30\nspeed 100\n", 0), 0U) << text;
  const Replayed replayed = replayText(text);
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.replay->endMismatch(), "");
  EXPECT_EQ(replayed.replay->program().state().LastScore, ended.LastScore);

  // An entry of the hall alike to the day's is not the daily game's.
  const FameEntry lastPlace = program->fame().place(8);
  // Puts the same name and score into the player's own table. The recording matches that entry in
  // both, and still must not be offered for it, as it was played for the day.
  program->setFamePlace(8, {"Dee", ended.LastScore});
  EXPECT_EQ(program->fameGame(8), std::nullopt);
  program->setFamePlace(8, lastPlace);
  const std::vector<DailyDay> days = program->dailyTable().recent(Christmas);
  ASSERT_EQ(days.size(), 1U);
  EXPECT_EQ(test::placeText(days[0].places[0]),
            test::placeText("Dee", ended.LastScore, games()[0].fileName));
  // Written to the settings file, and read back by the next start.
  start(test::readBytes(dir / "Zarn.ini"));
  ASSERT_EQ(program->dailyTable().recent(Christmas).size(), 1U);
  EXPECT_EQ(program->dailyTable().recent(Christmas)[0].places[0].game, games()[0].fileName);

  // The table shows the game's full path; the game stays past twenty more.
  program->showDailyTable(Christmas);
  ASSERT_FALSE(shell.dailyTables.empty());
  // The settings keep only the file's name, while the front end is given the full path. The folder
  // can then move without the stored table becoming wrong.
  EXPECT_EQ(shell.dailyTables.back()[0].places[0].game,
            (dir / "games" / games()[0].fileName).string());
  const std::string daily = games()[0].fileName;
  // One game more than the twenty that are kept, so the daily game is no longer among the latest
  // and only its place in the day's table holds it. The single tick in each is needed, as a game
  // without one leaves no file.
  for (int game = 0; game < 21; ++game) {
    program->steer(Steering::Left);
    program->gameClockTick();
    program->newGame();
  }
  const auto kept = games();
  EXPECT_TRUE(std::any_of(kept.begin(), kept.end(),
                          [&](const StoredGame& g) { return g.fileName == daily; }));
}

// What the front end would send to the shared daily table.
struct SharedGames : DailyShare {
  void dailyGameKept(const DailyDate& date, const std::string& recording) override {
    // Takes copies of both, so the test can compare them after later games have been played.
    sent.emplace_back(date, recording);
  }
  std::vector<std::pair<DailyDate, std::string>> sent;
};

TEST_F(RecordingTest, EachKeptDailyGameIsHandedOnAsWrittenAndAnOwnGameNever) {
  start();
  SharedGames shared;
  program->setDailyShare(&shared);
  ASSERT_TRUE(playOneGame("Ann"));
  EXPECT_TRUE(shared.sent.empty()) << "the player's own game stays home";
  ASSERT_EQ(program->startDaily(Christmas), std::nullopt);
  ASSERT_TRUE(playOneGame("Dee"));
  ASSERT_EQ(shared.sent.size(), 1U);
  EXPECT_EQ(shared.sent[0].first, Christmas);
  const std::vector<StoredGame> kept = games();
  ASSERT_EQ(kept.size(), 2U);
  // The text handed on is the same, byte for byte, as the file in the folder. Whoever receives it
  // can replay the very game that was kept.
  EXPECT_EQ(shared.sent[0].second, gameText(kept[1]));
  // One ended by a command counts as well; nothing is handed on twice.
  ASSERT_EQ(program->startDaily(Christmas), std::nullopt);
  program->steer(Steering::Left);
  program->gameClockTick();
  program->newGame();
  ASSERT_EQ(shared.sent.size(), 2U);
  EXPECT_EQ(shared.sent[1].second, gameText(games()[2]));
  // Ends a waiting game that has had no tick, just after the daily one was handed on. Nothing was
  // kept, so nothing may be sent, and the game before must not go out a second time.
  program->newGame();
  EXPECT_EQ(shared.sent.size(), 2U);
}

TEST_F(RecordingTest, TheHallOfFameFindsTheGameOfAnEntryAndNothingWithoutOne) {
  start();
  ASSERT_TRUE(playOneGame("Bob"));
  int place = 0;
  // The score depends on the game, so the place has to be looked up. Places are counted from 1,
  // and a result of 0 means that Bob did not get into the table.
  for (int k = 1; k <= FameTable::Places; ++k) {
    if (program->fame().place(k).Name == "Bob") {
      place = k;
    }
  }
  ASSERT_GT(place, 0);
  EXPECT_EQ(program->fameGame(place), (dir / "games" / games()[0].fileName).string());
  // Ann's scores come from the settings file and no recording has them, so there is no game to
  // offer for her place.
  EXPECT_EQ(program->fameGame(1), std::nullopt) << "Ann's games are from before recordings";
  fs::remove(dir / "games" / games()[0].fileName);
  // The folder is looked at when the question is asked. A path remembered from before would lead
  // to a file that can no longer be opened.
  EXPECT_EQ(program->fameGame(place), std::nullopt) << "its file is gone";
}

} // namespace
} // namespace zarn
