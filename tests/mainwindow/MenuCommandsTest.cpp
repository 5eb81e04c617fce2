// The menu commands as a player gives them: speed, level, language, field setup.
#include <gtest/gtest.h>

#include <ostream>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <sstream>

#include "HeldRules.h"
#include "app/field/FieldView.h"
#include "app/widgets/QtText.h"
#include "app/widgets/ScoreLabel.h"
#include "app/widgets/SpinEdit.h"
#include "app/windows/FieldSetupDialog.h"
#include "app/windows/MainWindow.h"
#include "app/windows/SidePanel.h"
#include "app/windows/SpeedDialog.h"
#include "lang/Texts.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

// Gives the main window its menu commands by triggering actions, clicking dialog buttons and
// sending keys, then checks the clock, the rules' state, the captions and the settings file. The
// fixture opens the window on a settings file in a temporary folder and keeps hold of the rules,
// so a test can set score or lives directly. A command that opens a modal window does not return
// until that window closes. A test that expects one therefore calls answerModals() first, whose
// timer answers from inside the modal window's event loop; the answer stays in force until the
// next call replaces it.
class MenuCommandsTest : public ::testing::Test {
protected:
  std::unique_ptr<MainWindow> open(const std::string& ini = {}) {
    if (!ini.empty()) {
      // The temporary stream is closed at the end of this statement, so the whole text is written
      // out before the window reads it.
      std::ofstream(iniPath()) << ini;
    }
    MainWindow::Options options;
    options.seed = 5u;
    options.settingsFile = iniPath();
    options.makeRules = rules.maker();
    auto window =
        std::make_unique<MainWindow>(DataFiles({ZARN_SOURCE_DATA_DIR}), std::move(options));
    window->AllSoundsItem->trigger(); // no cues to wait for in the tests
    return window;
  }

  std::filesystem::path iniPath() const { return folder.path() / "Zarn.ini"; }

  // Reads the file anew at each call, so a check sees what has been written so far. A file that
  // does not exist gives an empty text.
  std::string iniText() const {
    std::ifstream in(iniPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Every modal window that opens meanwhile gets `answer` and is then
  // closed; their object names are collected in `opened`.
  void answerModals(std::function<void(QWidget*)> answer = {}) {
    // A new timer replaces the one before and its answer with it, so two answers never compete for
    // a window.
    watcher_ = std::make_unique<QTimer>();
    watcher_->setInterval(5);
    QObject::connect(watcher_.get(), &QTimer::timeout, [this, answer] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || modal == lastSeen_) {
        return;
      }
      // Marks the window being answered. If the answer runs an event loop itself, a further tick
      // that finds the same window leaves it alone.
      lastSeen_ = modal;
      opened.push_back(modal->objectName().toStdString());
      if (answer) {
        answer(modal);
      }
      // A window whose answer clicked OK or Cancel is hidden by now and is not closed a second
      // time.
      if (modal->isVisible()) {
        modal->close();
      }
      // Cleared so that a dialog object shown a second time is answered again, as the field setup
      // dialog may be.
      lastSeen_ = nullptr;
    });
    watcher_->start();
  }

  test::TempDir folder;
  std::vector<std::string> opened;
  // The rules of the window opened last.
  HeldRules rules;

private:
  std::unique_ptr<QTimer> watcher_;
  QWidget* lastSeen_ = nullptr;
};

// item is the object name of a menu action, interval its clock in milliseconds. The name also
// becomes part of the test's name, so it must stay free of spaces and signs.
struct PresetCase {
  const char* item;
  int interval;
};
// GoogleTest finds this by its name and the type's namespace and uses it to show the case when a
// test fails.
void PrintTo(const PresetCase& c, std::ostream* out) {
  *out << c.item << " " << c.interval << " ms";
}

class SpeedPresets : public MenuCommandsTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(SpeedPresets, MarkTheirItemWriteTheSpeedAndEndTheGame) {
  auto w = open();
  QAction* item = w->findChild<QAction*>(GetParam().item);
  ASSERT_NE(item, nullptr);
  // Lives differ from the 3 of a new game, so the reset can be seen.
  rules.state().Lives = 5;
  rules.state().Score = 0;
  // No window is expected here; the watcher records one if it comes and keeps it from holding the
  // test.
  answerModals();
  item->trigger();
  EXPECT_TRUE(item->isChecked());
  EXPECT_EQ(w->GameTimer.interval(), GetParam().interval);
  EXPECT_NE(iniText().find("Speed=" + std::to_string(GetParam().interval)), std::string::npos);
  EXPECT_EQ(w->engine().state().Lives, 3) << "the game in progress has ended";
  EXPECT_TRUE(opened.empty()) << "no hall of fame for a score of 0";
}

INSTANTIATE_TEST_SUITE_P(Items, SpeedPresets,
                         ::testing::Values(PresetCase{"Vel1", 150}, PresetCase{"Vel2", 100},
                                           PresetCase{"Vel3", 50}),
                         [](const ::testing::TestParamInfo<PresetCase>& param) {
                           return std::string(param.param.item);
                         });

TEST_F(MenuCommandsTest, SpeedCommandWithAScoreGoesThroughTheHallOfFame) {
  auto w = open();
  rules.state().Score = 30;
  answerModals();
  w->FastItem->trigger();
  // A score above 0 asks for the player's name first and then shows the table; the watcher closes
  // both, and the score is back at 0 afterwards.
  EXPECT_EQ(opened, (std::vector<std::string>{"FormName", "FormFame"}));
  EXPECT_EQ(w->Panel->Score->text(), "0");
}

struct DialogCase {
  int chosen;
  const char* marked;
};
void PrintTo(const DialogCase& c, std::ostream* out) {
  *out << c.chosen << " ms marks " << c.marked;
}

class SpeedDialogValues : public MenuCommandsTest,
                          public ::testing::WithParamInterface<DialogCase> {};

TEST_P(SpeedDialogValues, ValueMarksThePresetItMatchesOrMore) {
  auto w = open();
  const int chosen = GetParam().chosen;
  // Windows other than the speed dialog fail the cast and are simply closed by the watcher.
  answerModals([chosen](QWidget* modal) {
    if (auto* vel = qobject_cast<SpeedDialog*>(modal)) {
      vel->Scale->setValue(chosen);
      vel->OkButton->click();
    }
  });
  w->SpeedDialogItem->trigger();
  EXPECT_EQ(w->GameTimer.interval(), chosen);
  EXPECT_TRUE(w->findChild<QAction*>(GetParam().marked)->isChecked());
  EXPECT_NE(iniText().find("Speed=" + std::to_string(chosen)), std::string::npos);
}

// Two values meet a preset, 77 lies between presets and 300 is the end of the slider's scale.
INSTANTIATE_TEST_SUITE_P(Values, SpeedDialogValues,
                         ::testing::Values(DialogCase{150, "Vel1"}, DialogCase{50, "Vel3"},
                                           DialogCase{77, "VelMore"}, DialogCase{300, "VelMore"}),
                         [](const ::testing::TestParamInfo<DialogCase>& param) {
                           return std::to_string(param.param.chosen) + "ms";
                         });

TEST_F(MenuCommandsTest, CancelledSpeedDialogKeepsTheSpeedButEndsTheGame) {
  // The slider ends at 300, so opening the dialog may hold the slider back but not the clock:
  // after the cancel the interval must still be 500.
  auto w = open("[options]\nSpeed=500\n");
  EXPECT_TRUE(w->SpeedDialogItem->isChecked())
      << "a speed beyond the scale drives the clock unchanged";
  EXPECT_EQ(w->GameTimer.interval(), 500);
  rules.state().Lives = 4;
  answerModals([](QWidget* modal) {
    if (auto* vel = qobject_cast<SpeedDialog*>(modal)) {
      EXPECT_EQ(vel->Scale->value(), 300) << "held to the end of the scale";
      vel->reject();
    }
  });
  w->SpeedDialogItem->trigger();
  EXPECT_EQ(w->GameTimer.interval(), 500);
  // Even a cancelled dialog ends the game: 4 lives become the 3 of a new one.
  EXPECT_EQ(w->engine().state().Lives, 3);
}

TEST_F(MenuCommandsTest, LanguageSwitchesEveryCaptionAndIsWritten) {
  // The main window's texts by the object names of their menus, actions and
  // labels; no name for the window's own title. The dialogs' own tests check
  // theirs.
  const struct {
    const char* widget;
    Text text;
  } captions[] = {
      {"", Text::MainTitle},
      {"LabelLength", Text::PanelLength},
      {"Label1", Text::LegendFood},
      {"Label2", Text::LegendAddLife},
      {"Label3", Text::LegendShorter},
      {"Label4", Text::LegendAddScore},
      {"Label5", Text::LegendDeath},
      {"Label6", Text::LegendExit},
      {"N1", Text::MenuFile},
      {"N9", Text::MenuNewGame},
      {"N10", Text::MenuPause},
      {"N2", Text::MenuHallOfFame},
      {"NWatch", Text::MenuWatchGame},
      {"N3", Text::MenuExit},
      {"N4", Text::MenuOptions},
      {"N7", Text::MenuSpeed},
      {"Ndific", Text::MenuDifficulty},
      {"Nsnd", Text::MenuAllSounds},
      {"NsndStep", Text::MenuStepSound},
      {"MSetPole", Text::MenuFieldSetup},
      {"NFullScreen", Text::MenuFullScreen},
      {"N6", Text::MenuAbout},
      {"N15", Text::MenuHelp},
      {"Vel1", Text::MenuSpeedBzzz},
      {"Vel2", Text::MenuSpeedStepByStep},
      {"Vel3", Text::MenuSpeedMeteor},
      {"VelMore", Text::MenuSpeedMore},
      {"NDaily", Text::MenuDailyGame},
      {"NDailyTable", Text::MenuDailyChampions},
  };
  auto w = open();
  // English comes first because the window starts in Russian, so both passes change the language.
  for (const bool russian : {false, true}) {
    (russian ? w->RussianItem : w->EnglishItem)->trigger();
    EXPECT_NE(iniText().find(std::string("RusLang=") + (russian ? "1" : "0")), std::string::npos);
    for (const auto& caption : captions) {
      const QString name = caption.widget;
      // Stays empty when no menu, action or label has the name, so a renamed widget fails the
      // comparison.
      QString shown;
      if (name.isEmpty()) {
        shown = w->windowTitle();
      } else if (auto* menu = w->findChild<QMenu*>(name)) {
        shown = menu->title();
      } else if (auto* action = w->findChild<QAction*>(name)) {
        shown = action->text();
      } else if (auto* label = w->findChild<QLabel*>(name)) {
        shown = label->text();
      }
      EXPECT_EQ(shown, uiQText(caption.text, russian)) << caption.widget;
    }
    EXPECT_EQ(w->LevelItems[5]->text(),
              russian ? QString("5: \"буква Н\"") : QString("5: \"Н letter\""));
    EXPECT_EQ(w->Panel->Level->text(), russian ? QString("0 уровень") : QString("0 level"));
  }
}

TEST_F(MenuCommandsTest, ShortcutsWorkWhateverTheKeyboardLayout) {
  auto w = open();
  // Qt matches shortcuts against the window they belong to, which has to be shown for these keys
  // to work.
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  // A Russian layout: the key that carries P gives the Cyrillic text "з".
  QTest::sendKeyEvent(QTest::Click, w.get(), Qt::Key_P, QString::fromUtf8("з"), Qt::NoModifier);
  EXPECT_TRUE(w->GameTimer.isActive()) << "P resumes";
  QTest::sendKeyEvent(QTest::Click, w.get(), Qt::Key_P, QString::fromUtf8("з"), Qt::NoModifier);
  EXPECT_FALSE(w->GameTimer.isActive()) << "P pauses";
  QTest::sendKeyEvent(QTest::Click, w.get(), Qt::Key_1, QString::fromUtf8("1"),
                      Qt::ControlModifier);
  EXPECT_EQ(w->engine().state().Level, 1) << "Ctrl+1 chooses level 1";
  rules.state().Lives = 5;
  QTest::sendKeyEvent(QTest::Click, w.get(), Qt::Key_F2, QString(), Qt::NoModifier);
  EXPECT_EQ(w->engine().state().Level, 0) << "F2 starts a new game";
  EXPECT_EQ(w->engine().state().Lives, 3);
}

TEST_F(MenuCommandsTest, FieldSetupOkRebuildsTheBoardAndCancelLeavesIt) {
  auto w = open();
  // The 40 is entered and then cancelled; the second opening below finds it still in the dialog.
  answerModals([](QWidget* modal) {
    if (auto* set = qobject_cast<FieldSetupDialog*>(modal)) {
      set->findChild<SpinEdit*>("EditN")->setValue(40);
      set->findChild<QPushButton*>("BtnCan")->click();
    }
  });
  w->FieldSetupItem->trigger();
  EXPECT_EQ(w->Field->width(), 270) << "Cancel changes nothing";
  rules.state().Score = 12;
  answerModals([](QWidget* modal) {
    if (auto* set = qobject_cast<FieldSetupDialog*>(modal)) {
      EXPECT_EQ(set->findChild<SpinEdit*>("EditN")->value(), 40) << "the dialog is not refilled";
      set->findChild<QPushButton*>("BtnOk")->click();
    }
  });
  w->FieldSetupItem->trigger();
  EXPECT_EQ(w->Field->width(), 360);
  EXPECT_EQ(w->centralWidget()->width(), 360 + 98);
  // Positions are in pixels: column 20 is the middle of 40 cells, and row 36 is 40 less 4, just as
  // the start row 26 is 30 less 4 on the default field.
  EXPECT_EQ(w->engine().state().Body[0], (Position{20 * 9, 36 * 9})) << "a fresh round";
  EXPECT_EQ(w->Panel->Score->text(), "0");
  EXPECT_EQ(w->engine().state().ExitLength, 80);
  EXPECT_EQ(iniText().find("PoleSquatre"), std::string::npos) << "OK writes nothing";
}

TEST_F(MenuCommandsTest, BrokenTileSetShowsItsErrorAndAGoodOneBringsTheBoardBack) {
  // The second set names a file that is not there. Rows of the list count from 0 and the settings
  // from 1, so row 1 below is Name2.
  auto w = open("[options]\nActiveAl=1\n[alias]\nAlCount=2\nName2=Broken\nFile2=nosuch.bmp\n"
                "Size2=9\n");
  QString error;
  answerModals([&error](QWidget* modal) {
    if (auto* set = qobject_cast<FieldSetupDialog*>(modal)) {
      set->findChild<QListWidget*>("ListNamePic")->setCurrentRow(1);
      set->findChild<QPushButton*>("BtnOk")->click();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      error = box->text();
    }
  });
  w->FieldSetupItem->trigger();
  EXPECT_TRUE(error.contains("nosuch.bmp")) << error.toStdString();
  answerModals([](QWidget* modal) {
    if (auto* set = qobject_cast<FieldSetupDialog*>(modal)) {
      set->findChild<QListWidget*>("ListNamePic")->setCurrentRow(0);
      set->findChild<QPushButton*>("BtnOk")->click();
    }
  });
  w->FieldSetupItem->trigger();
  // The head's start cell against a cell of the floor; two equal pictures would mean that the
  // board was not drawn.
  const QImage head = w->Field->picture().copy(15 * 9, 26 * 9, 9, 9);
  const QImage floor = w->Field->picture().copy(5 * 9, 5 * 9, 9, 9);
  EXPECT_NE(head, floor) << "the board is drawn again";
  EXPECT_NE(head.pixel(4, 4), qRgb(0, 0, 0));
}

TEST_F(MenuCommandsTest, AStartWhoseTileSheetDoesNotLoadShowsTheWindowAndAGoodSetPlays) {
  // Here the sheet used at the start and the first set are the missing ones, so the load already
  // fails while the window is being built; the second set is good.
  const std::string ini = "[options]\nActiveAl=1\nFileCells=nosuch.bmp\n[alias]\nAlCount=2\n"
                          "Name1=Broken\nFile1=nosuch.bmp\nSize1=9\nName2=Zarn\n"
                          "File2=zarn9.bmp\nSize2=9\n";
  QString error;
  answerModals([&error](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      error = box->text();
    }
  });
  auto w = open(ini);
  EXPECT_TRUE(error.contains("nosuch.bmp")) << error.toStdString();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  EXPECT_EQ(w->Field->width(), 270);
  // Pixel 139, 238 is the middle of the head's start cell, black as long as nothing is drawn.
  EXPECT_EQ(w->Field->picture().pixel(15 * 9 + 4, 26 * 9 + 4), qRgb(0, 0, 0)) << "blank";
  QTest::keyClick(w.get(), Qt::Key_Left);
  EXPECT_FALSE(w->GameTimer.isActive()) << "no key starts a game on a blank field";

  answerModals([](QWidget* modal) {
    if (auto* set = qobject_cast<FieldSetupDialog*>(modal)) {
      set->findChild<QListWidget*>("ListNamePic")->setCurrentRow(1);
      set->findChild<QPushButton*>("BtnOk")->click();
    }
  });
  w->FieldSetupItem->trigger();
  EXPECT_NE(w->Field->picture().pixel(15 * 9 + 4, 26 * 9 + 4), qRgb(0, 0, 0)) << "drawn";
  QTest::keyClick(w.get(), Qt::Key_Left);
  EXPECT_TRUE(w->GameTimer.isActive()) << "the game is on";
}

// Builds its own window, since the fixture's open() switches the sounds off. The menu marks and
// the program's switches are both checked, so that the two are known to agree.
TEST(MainWindowStartTest, ANewWindowHasAllSoundsOnAndTheStepSoundOff) {
  QTemporaryDir folder;
  MainWindow::Options options;
  options.settingsFile = std::filesystem::path(folder.path().toStdString()) / "Zarn.ini";
  MainWindow w(DataFiles({ZARN_SOURCE_DATA_DIR}), std::move(options));
  EXPECT_TRUE(w.AllSoundsItem->isChecked());
  EXPECT_FALSE(w.StepSoundItem->isChecked());
  EXPECT_TRUE(w.program().switches().allSounds);
  EXPECT_FALSE(w.program().switches().stepSound);
}

} // namespace
} // namespace zarn
