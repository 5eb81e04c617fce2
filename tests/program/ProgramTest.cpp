// The program above the rules, driven as a front end drives it, on the fakes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DailyPlaceText.h"
#include "HeldRules.h"
#include "game/TileSlots.h"
#include "program/Program.h"
#include "program/SpeedPresets.h"
#include "replay/FakeShell.h"
#include "settings/LockHolder.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

// Ends the game in progress, on its last life, as a step into the border
// ends it: a whole event of the program's, with the table after it.
void stepIntoTheBorder(Program& program, GameState& s) {
  // With one life left the loss ends the game; with more the snake would merely lose a life and
  // wait for a key.
  s.Lives = 1;
  // One cell from the top edge and heading up, the next tick runs the head into the border.
  s.Body[0].y = program.engine().board().RealCell;
  s.Heading = Direction::Up;
  // The key sets a waiting game's clock going. It points the way the snake already heads, so it
  // turns nothing.
  program.steer(Steering::Up);
  program.gameClockTick();
}

class ProgramTest : public ::testing::Test {
protected:
  // Starts a program on `content` as its Zarn.ini (none when empty).
  void start(const std::string& content = {}, std::optional<fs::path> at = std::nullopt) {
    const fs::path settings = at.value_or(file);
    // Empty content writes nothing, so a file that a test prepared beforehand stays as it is.
    if (!content.empty()) {
      test::writeBytes(settings, content);
    }
    ProgramOptions options;
    options.seed = 7;
    options.settingsFile = settings;
    options.makeRules = rules.maker();
    // A second start() in one test replaces the program but keeps the same shell, so its recorded
    // builds, errors and cues add up unless the test clears them.
    program = std::make_unique<Program>(shell.programPorts(), options);
    program->start();
  }

  // Fetched anew at each call, since a new start() brings new rules with their own state.
  GameState& s() { return rules.state(); }
  std::string fileText() const { return test::readBytes(file); }

  // Ends the game in progress with `score` on the table's hand-over.
  void endGameWith(double score) {
    // The score is set just before the fatal step, so that step hands it over to the table.
    s().Score = score;
    stepIntoTheBorder(*program, s());
  }

  // file is built from dir, so dir comes first. program stands last and is destroyed first, while
  // the shell and the rules it uses are still there.
  test::TempDir dir;
  fs::path file = dir / "Zarn.ini";
  FakeShell shell{30, 9};
  HeldRules rules;
  std::unique_ptr<Program> program;
};

TEST_F(ProgramTest, StartUpReadsTheSettingsBuildsTheBoardAndSoundsTheStartCue) {
  start("[options]\nPoleSquatre=40\nRealCell=12\nInitialCell=9\nSpeed=150\nRusLang=0\n"
        "[fame]\nScore8=25\n");
  ASSERT_EQ(shell.builds.size(), 1U);
  EXPECT_EQ(shell.builds[0].fieldSize, 40);
  EXPECT_EQ(shell.builds[0].realCell, 12);
  // InitialCell picks the tile sheet, RealCell the size drawn: 9 gives zarn9.bmp although the
  // cells are 12 wide.
  EXPECT_EQ(shell.builds[0].tileFile, "zarn9.bmp");
  EXPECT_TRUE(program->boardReady());
  EXPECT_EQ(shell.slotAt(0, 0), tiles::BottomRightCorner) << "the backdrop is drawn";
  EXPECT_EQ(s().ExitLength, 80);
  EXPECT_EQ(shell.cues, std::vector<std::string>{"Sounds/Begin.Wav"});
  EXPECT_EQ(shell.interval, 150);
  EXPECT_EQ(shell.checkedSpeed, SpeedItem::Slow);
  EXPECT_EQ(shell.checkedRussian, false);
  EXPECT_EQ(shell.languageApplied, false);
  EXPECT_EQ(shell.caption(Label::Level), "0 level");
  EXPECT_EQ(shell.checkedAllSounds, true) << "each start has all sounds on";
  EXPECT_EQ(shell.checkedStepSound, false);
  // Score8 is the last of the eight places, and its 25 is what fameMinScore gives.
  EXPECT_EQ(program->fameMinScore(), 25) << "the table is read at start";
  EXPECT_FALSE(shell.gameClock()) << "the first key sets the game going";
  EXPECT_TRUE(shell.errors.empty());
}

TEST_F(ProgramTest, ATileSheetThatDoesNotLoadLeavesABlankFieldUntilASetThatLoads) {
  // Set before start(), because the sheet is loaded during start-up.
  shell.brokenTileFile = "zarn9.bmp";
  start();
  ASSERT_EQ(shell.errors.size(), 1U);
  EXPECT_FALSE(program->boardReady());
  program->steer(Steering::Left);
  EXPECT_FALSE(shell.gameClock()) << "no key starts a game on a blank field";

  // The player picks another set in the field setup and plays.
  program->addTileSet("Big", "zarn16.bmp", 16);
  // The setup is applied while its window is open, from within the callback. An empty optional
  // means accepted, hence EXPECT_FALSE. The last number, 1, picks the set just added, after the
  // built-in one at 0.
  shell.onFieldSetup = [&] { EXPECT_FALSE(program->applyFieldSetup({30, 100, 1}, false)); };
  shell.fieldSetupAnswer = true;
  program->openFieldSetup();
  EXPECT_TRUE(program->boardReady());
  EXPECT_EQ(shell.builds.back().tileFile, "zarn16.bmp");
  program->steer(Steering::Left);
  EXPECT_TRUE(shell.gameClock());
}

TEST_F(ProgramTest, SettingsOutsideTheBoardLimitsAreBroughtToABoardThatBuilds) {
  struct Case {
    const char* options;
    int pole;
    int realCell;
  };
  // The expected fields fit a side of 10000. A cell of 700 comes down to 512, and 19 x 512 = 9728
  // fits where 20 x 512 = 10240 does not. 500 x 20 is exactly 10000. 5000 x 1 would fit, so 1000
  // is a limit of its own.
  const Case cases[] = {
      {"PoleSquatre=30\nRealCell=700\nInitialCell=700\n", 19, 512},
      {"PoleSquatre=1000\nRealCell=20\n", 500, 20},
      {"PoleSquatre=5000\nRealCell=1\n", 1000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // The shell is shared by all cases, so the counts below need an empty list.
    shell.builds.clear();
    shell.errors.clear();
    start(std::string("[options]\n") + c.options);
    ASSERT_EQ(shell.builds.size(), 1U);
    EXPECT_EQ(shell.builds[0].fieldSize, c.pole);
    EXPECT_EQ(shell.builds[0].realCell, c.realCell);
    EXPECT_TRUE(shell.errors.empty());
  }
}

TEST_F(ProgramTest, SpeedCommandsSetTheClockMarkTheirItemStoreTheSpeedAndEndTheGame) {
  struct Case {
    SpeedItem clicked;
    std::optional<int> dialog;
    int interval;
    SpeedItem marked;
  };
  // The mark follows the speed and not the item clicked: 100 typed into the dialog marks Normal.
  // The match has to be exact, so 49 stays Custom although Fast is 50.
  const Case cases[] = {
      {SpeedItem::Slow, {}, 150, SpeedItem::Slow},
      {SpeedItem::Fast, {}, 50, SpeedItem::Fast},
      {SpeedItem::Custom, 100, 100, SpeedItem::Normal},
      {SpeedItem::Custom, 49, 49, SpeedItem::Custom},
      {SpeedItem::Custom, 20, 20, SpeedItem::Custom},
      {SpeedItem::Custom, 300, 300, SpeedItem::Custom},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    // Two lives serve as a marker. A new game has three, so finding 3 afterwards shows that the
    // old game was ended.
    s().Lives = 2;
    // Slow and Fast need no dialog and leave the answer empty.
    shell.speedAnswer = c.dialog;
    program->chooseSpeed(c.clicked);
    EXPECT_EQ(shell.interval, c.interval);
    EXPECT_EQ(shell.checkedSpeed, c.marked);
    EXPECT_EQ(program->speedItem(), c.marked);
    EXPECT_NE(fileText().find("Speed=" + std::to_string(c.interval)), std::string::npos);
    EXPECT_EQ(s().Lives, 3) << "the game in progress has ended";
  }
  // A cancelled dialog keeps the speed and still ends the game.
  s().Lives = 2;
  program->openSpeedDialog();
  EXPECT_EQ(shell.interval, 300);
  EXPECT_EQ(s().Lives, 3);
}

TEST_F(ProgramTest, LevelNewGamePauseAndAboutReachTheRulesAndTheWindows) {
  start();
  program->steer(Steering::Left);
  ASSERT_TRUE(shell.gameClock());
  program->pause();
  EXPECT_FALSE(shell.gameClock()) << "paused";
  EXPECT_TRUE(s().Paused);
  program->pause();
  EXPECT_TRUE(shell.gameClock()) << "resumed";

  // Choosing a level starts a new game on it, and newGame() below goes back to level 0.
  program->chooseLevel(7);
  EXPECT_EQ(s().Level, 7);
  EXPECT_EQ(shell.checkedLevel, 7);
  EXPECT_FALSE(shell.gameClock()) << "a new game waits for a key";

  // One life left makes the refill to three visible.
  s().Lives = 1;
  program->newGame();
  EXPECT_EQ(s().Level, 0);
  EXPECT_EQ(s().Lives, 3);
  EXPECT_EQ(shell.checkedLevel, 0);

  program->openAbout();
  EXPECT_EQ(shell.dialogs.back(), "AboutBox");
  EXPECT_FALSE(program->clockHeld()) << "given back once it closed";
}

TEST_F(ProgramTest, LanguageSwitchesEveryWindowAndIsStored) {
  start();
  program->chooseLanguage(false);
  EXPECT_EQ(shell.languageApplied, false);
  EXPECT_EQ(shell.checkedRussian, false);
  EXPECT_EQ(shell.caption(Label::Level), "0 level");
  EXPECT_NE(fileText().find("RusLang=0"), std::string::npos);
  // Help is opened once in either language, so the list of topics shows that the choice is read at
  // each opening.
  program->openHelp();
  program->chooseLanguage(true);
  program->openHelp();
  EXPECT_EQ(shell.helpTopics, (std::vector<std::string>{"en", "ru"}));
}

// The rules give numbers; the words are the program's, in the language of
// the moment.
TEST_F(ProgramTest, TheRulesNumbersAreWordedInThePlayersLanguage) {
  start();
  program->chooseLanguage(false);
  program->newGame();
  EXPECT_EQ(shell.caption(Label::Level), "level 0") << "the new game puts the word first";
  program->showDrugMessage(21);
  EXPECT_EQ(shell.lastDrugMessage, "Warning! Keys was redefined! ha-ha ;)    ( 21 sec )");
  program->chooseLanguage(true);
  EXPECT_EQ(shell.caption(Label::Level), "0 уровень");
  program->showDrugMessage(17);
  EXPECT_EQ(shell.lastDrugMessage, "Варнинг! Кнопки управления пререпутались !    ( 17 sec )");
}

TEST_F(ProgramTest, SoundSwitchesFlipAndTheRulesHearThem) {
  start();
  // Drops the start cue, so that an empty list later means silence.
  shell.cues.clear();
  program->switchAllSounds();
  EXPECT_EQ(shell.checkedAllSounds, false);
  // With all sounds off the background sound is still opened, but no cue is played. The two lists
  // of the shell tell these steps apart.
  program->playScoreAnimation();
  EXPECT_EQ(shell.backgroundOpened, std::vector<std::string>{"Sounds/BSmex.Wav"});
  EXPECT_TRUE(shell.cues.empty()) << "opened, but all sounds are off";
  program->switchStepSound();
  EXPECT_EQ(shell.checkedStepSound, true);
  EXPECT_TRUE(program->switches().stepSound);
}

TEST_F(ProgramTest, WindowsOpenedFromTheMenuHoldTheGameClockAndGiveItBackAsItWas) {
  start();
  struct Case {
    const char* opened;
    bool running;
  };
  const Case cases[] = {{"about", true}, {"about", false},      {"fame", true},
                        {"fame", false}, {"field setup", true}, {"field setup", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.opened) + (c.running ? " over a running game" : " while waiting"));
    // A new game stands still until a key, so each case begins with the clock off whatever the one
    // before left behind.
    program->newGame();
    if (c.running) {
      program->steer(Steering::Left);
    }
    ASSERT_EQ(shell.gameClock(), c.running);
    // Runs while the window is open: the clock must be off and the hold in place, even where no
    // game was running.
    const auto whileOpen = [&] {
      EXPECT_FALSE(shell.gameClock()) << "held";
      EXPECT_TRUE(program->clockHeld());
    };
    shell.onFame = whileOpen;
    shell.onFieldSetup = whileOpen;
    // The setup is cancelled, so no new board or game disturbs the comparison of the clock before
    // and after.
    shell.fieldSetupAnswer = false;
    const std::string opened = c.opened;
    if (opened == "about") {
      // For the about case the test takes and releases the hold itself, with the check in between.
      program->holdGameClock();
      whileOpen();
      program->releaseGameClock();
    } else if (opened == "fame") {
      program->openHallOfFame();
    } else {
      program->openFieldSetup();
    }
    // Releasing restores and does not simply start: a game that was waiting must still wait.
    EXPECT_EQ(shell.gameClock(), c.running) << "as it was";
    EXPECT_FALSE(program->clockHeld());
  }
}

TEST_F(ProgramTest, WhileTheClockIsHeldNothingTurnsItOn) {
  start();
  // The callback runs inside openHallOfFame(), while the hold is on. It goes straight to the
  // engine, so the hold has to work below the program's own commands.
  shell.onFame = [&] {
    // A key that would start the waiting game, and the drug's restart.
    rules.engine().steer(Steering::Left);
    EXPECT_FALSE(shell.gameClock()) << "held";
    rules.engine().takeDrug();
    EXPECT_FALSE(shell.gameClock()) << "still held";
  };
  shell.onDrugMessage = [] {};
  program->openHallOfFame();
  // The start asked for during the hold is not lost; it takes effect with the release.
  EXPECT_TRUE(shell.gameClock()) << "the game the key started runs once the window has closed";
}

// Scores without names: loading fills in "1. ", "2. " and so on by place, which shows later where
// each old row has moved.
const std::string FourScores = "[fame]\nScore1=50\nScore2=40\nScore3=40\nScore4=30\n";

TEST_F(ProgramTest, AFinishedGameTakesItsPlaceAndTheCloseWritesAllSixteenKeys) {
  start(FourScores);
  shell.cues.clear();
  shell.nameAnswer = "Вася";
  shell.onFame = [&] {
    EXPECT_EQ(shell.cues, std::vector<std::string>{"Sounds/Death1.Wav"})
        << "the fanfare waits until the table shows";
    // Reported twice, yet Easy.Wav may appear once in the cues.
    program->fameShown();
    program->fameShown();
  };
  // 40.2 enters as 40 and ranks above the two equal 40s, at place 2. The old rows from there move
  // down by one, so place 3 carries the name "2. ", and the eighth row, "8. ", falls out.
  endGameWith(40.2);
  EXPECT_EQ(shell.dialogs, (std::vector<std::string>{"FormName", "FormFame"}));
  EXPECT_EQ(shell.cues, (std::vector<std::string>{"Sounds/Death1.Wav", "Sounds/Easy.Wav"}));
  EXPECT_FALSE(s().FameEntryPending);
  EXPECT_EQ(program->fame().place(2), (FameEntry{"Вася", 40}));
  EXPECT_EQ(fileText(), "[fame]\nScore1=50\nScore2=40\nScore3=40\nScore4=40\n"
                        "Score5=30\nScore6=0\nScore7=0\nScore8=0\n"
                        "Name1=1. \nName2=Вася\nName3=2. \nName4=3. \n"
                        "Name5=4. \nName6=5. \nName7=6. \nName8=7. \n");
}

TEST_F(ProgramTest, AScoreBelowTheTableAddsNothingAndPlaysNoFanfare) {
  start("[fame]\nScore1=50\nScore2=40\nScore3=40\nScore4=30\nScore5=9\nScore6=9\n"
        "Score7=9\nScore8=9\n");
  shell.cues.clear();
  shell.onFame = [&] { program->fameShown(); };
  // 8 is below the last place's 9, so the name window is skipped, and SSmex.Wav sounds where an
  // entry would bring Easy.Wav.
  endGameWith(8);
  EXPECT_EQ(shell.dialogs, std::vector<std::string>{"FormFame"}) << "no name is asked";
  EXPECT_EQ(shell.cues, (std::vector<std::string>{"Sounds/Death1.Wav", "Sounds/SSmex.Wav"}));
  EXPECT_EQ(program->fame().minScore(), 9);
}

TEST_F(ProgramTest, AFailedSettingsWriteSaysWhyInThePlayersLanguage) {
  test::writeBytes(file, "[options]\nSpeed=100\n");
  for (const bool russian : {true, false}) {
    SCOPED_TRACE(russian ? "Russian" : "English");
    // Writable again for the start and the first language change; from the second round on the
    // file is still read-only from the round before.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    start({}, file);
    program->chooseLanguage(russian);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    shell.errors.clear();
    // Choosing the language already set still writes, which is what brings out the error in that
    // same language.
    program->chooseLanguage(russian);
    ASSERT_EQ(shell.errors.size(), 1U);
    EXPECT_EQ(shell.errors[0],
              russian ? "Не удалось записать " + file.string() + ": нет прав на этот файл или папку"
                      : "Unable to write to " + file.string() +
                            ": there is no permission for this file or folder");
  }
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
}

TEST_F(ProgramTest, AFailedFameWriteIsReportedOnceAndTheTableStaysInMemory) {
  // A regular file stands where the path needs a folder, so the settings file cannot be created
  // there.
  test::writeBytes(dir / "blocker", "not a folder");
  const fs::path unwritable = dir / "blocker" / "Zarn.ini";
  start({}, unwritable);
  shell.errors.clear();
  shell.nameAnswer = "Вася";
  endGameWith(40);
  // The finished game and the closing of the window together give one message, not two.
  ASSERT_EQ(shell.errors.size(), 1U);
  // In the player's language: Russian unless the settings say otherwise.
  EXPECT_EQ(shell.errors[0], "Не удалось записать " + unwritable.string());
  EXPECT_EQ(program->fame().place(1), (FameEntry{"Вася", 40}));
  EXPECT_EQ(test::readBytes(dir / "blocker"), "not a folder");
  // Shown again from the menu, it still has the entry, and the close tries again.
  program->openHallOfFame();
  EXPECT_EQ(program->fame().place(1), (FameEntry{"Вася", 40}));
  // The list was not cleared in between, so 2 means one more message for the second attempt.
  EXPECT_EQ(shell.errors.size(), 2U);
}

TEST_F(ProgramTest, ClearEmptiesTheTableShowsItAndJeers) {
  start(FourScores);
  shell.cues.clear();
  // The table is cleared while its window is open. The window is then redrawn, which the shell
  // notes as "FormFame changed", and the file is written when it closes.
  shell.onFame = [&] { program->fameClear(); };
  program->openHallOfFame();
  EXPECT_EQ(shell.dialogs, (std::vector<std::string>{"FormFame", "FormFame changed"}));
  EXPECT_EQ(shell.cues, std::vector<std::string>{"Sounds/BSmex.Wav"});
  EXPECT_EQ(program->fame().place(1).Score, 0);
  EXPECT_NE(fileText().find("Score1=0"), std::string::npos) << "written by the close";
}

TEST_F(ProgramTest, ClosingTheWindowEndsTheGameOnce) {
  start();
  shell.cues.clear();
  // The game is still in progress with 12 points; quitting has to end it and take the score
  // through name and table.
  s().Score = 12;
  shell.nameAnswer = "Петя";
  program->quit();
  // The second call must not end the game again: one FormName and one FormFame are all that may
  // show.
  program->quit();
  EXPECT_EQ(shell.dialogs, (std::vector<std::string>{"FormName", "FormFame"}));
  EXPECT_EQ(program->fame().place(1), (FameEntry{"Петя", 12}));
}

} // namespace
} // namespace zarn

namespace zarn {
namespace {

TEST(ProgramFieldSetupTest, AWindowLargerThanTheScreenIsAskedAboutAndGoingBackAppliesNothing) {
  FakeShell shell{30, 9};
  Program program(shell.programPorts(), ProgramOptions{});
  program.start();
  const Settings before = program.settings();
  // The fake player answers no to the question about the size, and the settings must then equal
  // those saved before.
  shell.boardSizeAnswer = false;
  const std::optional<std::string> refused = program.applyFieldSetup({100, 100, 0}, true);
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused->empty()) << "nothing more to say: the player chose to go back";
  EXPECT_EQ(program.settings(), before);
  // The question was put with the new field of 100 and the cell of 9.
  EXPECT_EQ(shell.dialogs.back(), "board size 100 x 9");
  shell.boardSizeAnswer = true;
  // The same field with a yes is applied, so the refusal came from the answer and not from the
  // size.
  EXPECT_FALSE(program.applyFieldSetup({100, 100, 0}, false));
  EXPECT_EQ(program.settings().FieldSize, 100);
}

} // namespace
} // namespace zarn

namespace zarn {
namespace {

// Two windows of the game on one Zarn.ini, both started before either wrote.
class TwoWindowsTest : public ::testing::Test {
protected:
  // Each window has its own shell, rules and program. The settings file, and the recordings folder
  // if given, are all that two windows share.
  struct Window {
    explicit Window(const fs::path& file, std::optional<fs::path> games = std::nullopt) {
      ProgramOptions options;
      // A window started with a seed records nothing.
      if (!games) {
        options.seed = 7;
      }
      options.settingsFile = file;
      options.recordingsFolder = std::move(games);
      options.makeRules = rules.maker();
      program = std::make_unique<Program>(shell.programPorts(), options);
      program->start();
    }
    // Ends the game in progress with `score`, entered under `name`.
    void endGameWith(double score, const std::string& name) {
      // The name has to be there first, because the fatal step asks for it before it returns.
      shell.nameAnswer = name;
      rules.state().Score = score;
      stepIntoTheBorder(*program, rules.state());
    }
    // Plays the game of `day` to an end with `score`; the next command finds
    // it ended, and the day is written.
    void playDaily(const DailyDate& day, double score, const std::string& name) {
      // An empty answer means that the day's game has started. A failed ASSERT leaves this helper
      // but not the test that called it.
      ASSERT_EQ(program->startDaily(day), std::nullopt);
      // A few steps, so that a recordings folder keeps the game.
      program->steer(Steering::Up);
      // Stops early if the clock goes off, since a tick is meant for a running game.
      for (int i = 0; i < 3 && shell.gameClock(); ++i) {
        program->gameClockTick();
      }
      endGameWith(score, name);
      program->newGame();
      ASSERT_FALSE(program->playingDaily());
    }
    FakeShell shell{30, 9};
    HeldRules rules;
    std::unique_ptr<Program> program;
  };

  // The table of `day` as the settings file holds it.
  FameTable dayOnDisk(const DailyDate& day) const {
    // Opened anew for each call, so the table is the one on disk and not what a window remembers.
    IniFile ini;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to give
    // a table.
    EXPECT_TRUE(ini.open(file));
    DailyTable onDisk;
    onDisk.load(ini);
    return onDisk.fameOf(day);
  }

  std::string fameLines() const {
    const std::string text = test::readBytes(file);
    const std::size_t at = text.find("[fame]");
    // Takes everything from "[fame]" to the end of the file, and gives an empty text if there is
    // no such section.
    return at == std::string::npos ? std::string() : text.substr(at);
  }

  test::TempDir dir;
  fs::path file = dir / "Zarn.ini";
};

TEST_F(TwoWindowsTest, ALanguageChangeInOneAndASpeedChangeInTheOtherBothStay) {
  test::writeBytes(file, "[options]\nRusLang=1\nSpeed=100\n");
  Window first(file);
  Window second(file);
  first.program->chooseLanguage(false);
  second.program->chooseSpeed(SpeedItem::Slow);
  // Both windows still hold the other's old value in memory. Writing all settings would bring back
  // Speed=100 or RusLang=1, so a command may store its own key alone.
  EXPECT_EQ(test::readBytes(file), "[options]\nRusLang=0\nSpeed=150\n");
  EXPECT_TRUE(first.shell.errors.empty());
  EXPECT_TRUE(second.shell.errors.empty());
}

// Each entry goes into the table as it stands on disk by the insertion rule:
// a score ranks above an equal score entered earlier, in either window. Each
// window's table is then the merged one.
TEST_F(TwoWindowsTest, EntriesOfBothWindowsStayAndRankByTheInsertionRule) {
  // The letters mark the old rows, so the expected table shows how far each one has moved and
  // which ones fell out.
  test::writeBytes(file, "[fame]\nScore1=50\nScore2=40\nScore3=30\nScore4=0\nScore5=0\nScore6=0\n"
                         "Score7=0\nScore8=0\nName1=A\nName2=B\nName3=C\nName4=D\nName5=E\n"
                         "Name6=F\nName7=G\nName8=H\n");
  Window first(file);
  Window second(file);
  first.endGameWith(40, "Вася");
  // Петя's 40 goes above Вася's equal 40, which is already on disk, and both stand above B's 40.
  second.endGameWith(40, "Петя");
  second.endGameWith(45, "Коля");
  // 5 goes below C's 30 and above the zeros, at place 7. Four entries in all have pushed out H, G,
  // F and E, and D is left at place 8.
  first.endGameWith(5, "Оля");
  EXPECT_EQ(fameLines(), "[fame]\nScore1=50\nScore2=45\nScore3=40\nScore4=40\nScore5=40\n"
                         "Score6=30\nScore7=5\nScore8=0\n"
                         "Name1=A\nName2=Коля\nName3=Петя\nName4=Вася\nName5=B\n"
                         "Name6=C\nName7=Оля\nName8=D\n");
  EXPECT_EQ(first.program->fame().place(2), (FameEntry{"Коля", 45}));
  // The second window wrote before Оля's entry, so opening the table has to read the file again.
  second.program->openHallOfFame();
  EXPECT_EQ(second.program->fame().place(7), (FameEntry{"Оля", 5}))
      << "shown from the menu, the other window's entries are there too";
}

// A lock that another program holds past the wait: the usual message, the
// window keeps its entry, and its next write of any key (a speed change here)
// takes the entry into the table on disk, which the other window has added
// to meanwhile.
TEST_F(TwoWindowsTest, AnEntryWhoseWriteFoundTheLockTakenGoesWithTheNextWrite) {
  test::writeBytes(file, "[options]\nSpeed=100\n");
  Window first(file);
  Window second(file);
  // Cuts the wait for the lock, which this test lets run out.
  first.program->setLockWait(std::chrono::milliseconds(50));
  {
    // The lock lasts as long as this object, so the block's end frees the file for the writes that
    // follow.
    test::LockHolder tool(file);
    ASSERT_TRUE(tool.locked());
    first.endGameWith(40, "Вася");
  }
  EXPECT_EQ(first.shell.errors, std::vector<std::string>{"Не удалось записать " + file.string()});
  EXPECT_EQ(first.program->fame().place(1), (FameEntry{"Вася", 40}));
  // The failed write must leave the file untouched, without a half-written table.
  EXPECT_EQ(test::readBytes(file), "[options]\nSpeed=100\n");

  second.endGameWith(30, "Петя");
  // A speed change has nothing to do with the table, yet the entry held back goes along: Вася's 40
  // is put above the 30 that Петя wrote meanwhile.
  first.program->chooseSpeed(SpeedItem::Fast);
  // rfind with position 0 tests the beginning of the text alone, so the new speed must stand at
  // the top of the file.
  EXPECT_EQ(test::readBytes(file).rfind("[options]\nSpeed=50\n", 0), 0U);
  EXPECT_EQ(fameLines(), "[fame]\nScore1=40\nScore2=30\nScore3=0\nScore4=0\nScore5=0\n"
                         "Score6=0\nScore7=0\nScore8=0\nName1=Вася\nName2=Петя\nName3=1.\n"
                         "Name4=2.\nName5=3.\nName6=4.\nName7=5.\nName8=6.\n")
      << "the names as read from the file, without the blank around them";
  EXPECT_EQ(first.shell.errors.size(), 1U);
}

// The day's table merges as the hall of fame does: each window's daily
// entries go into the day as it stands on disk by the insertion rule.
TEST_F(TwoWindowsTest, DailyEntriesOfBothWindowsStayAndRankByTheInsertionRule) {
  const DailyDate day{2026, 12, 24};
  Window first(file);
  Window second(file);
  first.playDaily(day, 40, "Вася");
  second.playDaily(day, 40, "Петя");
  second.playDaily(day, 45, "Коля");
  // The day on disk is now 45, 40 and 40, with Петя above Вася because the later of two equals
  // ranks first. 5 therefore takes place 4.
  first.playDaily(day, 5, "Оля");
  const FameTable table = dayOnDisk(day);
  EXPECT_EQ(table.place(1), (FameEntry{"Коля", 45}));
  EXPECT_EQ(table.place(2), (FameEntry{"Петя", 40}));
  EXPECT_EQ(table.place(3), (FameEntry{"Вася", 40}));
  EXPECT_EQ(table.place(4), (FameEntry{"Оля", 5}));
  EXPECT_EQ(table.place(5), (FameEntry{"", 0}));
  EXPECT_EQ(first.program->dailyTable().fameOf(day).places(), table.places())
      << "the window that wrote last has the merged day";
  // The second window last wrote before Оля's 5, so its own copy still has place 4 free.
  EXPECT_EQ(second.program->dailyTable().fameOf(day).place(4), (FameEntry{"", 0}))
      << "the other window sees the merge at its next write";
  EXPECT_TRUE(first.shell.errors.empty());
  EXPECT_TRUE(second.shell.errors.empty());
}

// Merged into the day on disk, each entry keeps its own game, whichever
// window played it.
TEST_F(TwoWindowsTest, EveryMergedDailyEntryKeepsItsGame) {
  const DailyDate day{2026, 12, 24};
  // Both windows record into one folder, and a folder given here also means that no seed is set,
  // so the games are kept.
  Window first(file, dir / "games");
  Window second(file, dir / "games");
  first.playDaily(day, 40, "Вася");
  second.playDaily(day, 50, "Петя");
  first.playDaily(day, 45, "Оля");
  IniFile ini;
  ASSERT_TRUE(ini.open(file));
  DailyTable onDisk;
  onDisk.load(ini);
  const std::vector<DailyDay> days = onDisk.recent(day);
  ASSERT_EQ(days.size(), 1U);
  // The file numbers follow the order of play across both windows: Вася 1, Петя 2, Оля 3. The
  // places follow the scores 50, 45 and 40, so a game tied to a place would end up with the wrong
  // player.
  EXPECT_EQ(test::placeText(days[0].places[0]), test::placeText("Петя", 50, "game-000002.zarn"));
  EXPECT_EQ(test::placeText(days[0].places[1]), test::placeText("Оля", 45, "game-000003.zarn"));
  EXPECT_EQ(test::placeText(days[0].places[2]), test::placeText("Вася", 40, "game-000001.zarn"));
  EXPECT_EQ(test::placeText(days[0].places[3]), test::placeText("", 0, ""));
  for (const char* game : {"game-000001.zarn", "game-000002.zarn", "game-000003.zarn"}) {
    EXPECT_TRUE(fs::is_regular_file(dir / "games" / game)) << game;
  }
  EXPECT_TRUE(first.shell.errors.empty());
  EXPECT_TRUE(second.shell.errors.empty());
}

// A day's write that found the lock taken is made again, merged with the day
// as it is then, by the window's next write.
TEST_F(TwoWindowsTest, ADailyEntryWhoseWriteFoundTheLockTakenGoesWithTheNextWrite) {
  const DailyDate day{2026, 12, 24};
  test::writeBytes(file, "[options]\nSpeed=100\n");
  Window first(file);
  Window second(file);
  first.program->setLockWait(std::chrono::milliseconds(50));
  {
    test::LockHolder tool(file);
    ASSERT_TRUE(tool.locked());
    // The game is played to its end and entered in the window's own table; just the write to the
    // file fails.
    first.playDaily(day, 40, "Вася");
  }
  EXPECT_EQ(first.shell.errors, std::vector<std::string>{"Не удалось записать " + file.string()});
  second.playDaily(day, 50, "Петя");
  // This write carries two entries, Оля's 30 and the 40 held back. Merged with Петя's 50 from the
  // disk they give 50, 40, 30.
  first.playDaily(day, 30, "Оля");
  const FameTable table = dayOnDisk(day);
  EXPECT_EQ(table.place(1), (FameEntry{"Петя", 50}));
  EXPECT_EQ(table.place(2), (FameEntry{"Вася", 40}));
  EXPECT_EQ(table.place(3), (FameEntry{"Оля", 30}));
  EXPECT_EQ(table.place(4), (FameEntry{"", 0}));
  EXPECT_EQ(first.program->dailyTable().fameOf(day).places(), table.places());
  // Still the one message from the locked write; the later success adds none.
  EXPECT_EQ(first.shell.errors.size(), 1U);
}

TEST_F(TwoWindowsTest, ClearEmptiesTheTableOnDiskWithTheOtherWindowsEntries) {
  Window first(file);
  Window second(file);
  second.endGameWith(40, "Петя");
  // The first window was started before Петя's entry was written, and its clear must remove that
  // entry all the same.
  first.shell.onFame = [&] { first.program->fameClear(); };
  first.program->openHallOfFame();
  // Clearing leaves the names empty, unlike a table never written, whose places are named by
  // number.
  EXPECT_EQ(fameLines(), "[fame]\nScore1=0\nScore2=0\nScore3=0\nScore4=0\nScore5=0\nScore6=0\n"
                         "Score7=0\nScore8=0\nName1=\nName2=\nName3=\nName4=\nName5=\nName6=\n"
                         "Name7=\nName8=\n");
  first.shell.onFame = nullptr;
  second.endGameWith(3, "Оля");
  // The second window had Петя's 40 in its own memory. Its new entry goes into the cleared table
  // on disk, so the old one must not come back with it.
  EXPECT_EQ(test::readBytes(file).find("Петя"), std::string::npos);
  // The line break in the pattern matters: without it a score such as 30 would match too.
  EXPECT_NE(fameLines().find("Score1=3\n"), std::string::npos);
}

} // namespace
} // namespace zarn
