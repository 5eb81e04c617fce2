// What only the widgets of the main window can show.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMovie>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>

#include "HeldRules.h"
#include "app/field/FieldView.h"
#include "app/windows/AboutDialog.h"
#include "app/windows/MainWindow.h"
#include "app/windows/SidePanel.h"
#include "dialogs/MessageBoxAnswer.h"
#include "lang/Texts.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

// A window on a settings file of the test's own, with the data from the source tree.
class MainWindowTest : public ::testing::Test {
protected:
  // An empty ini writes no file, so the window starts on its defaults. A settings text is written
  // before the window is built, since the window reads it while it is being built. rules.maker()
  // hands the window rules that the test can then reach through rules.
  std::unique_ptr<MainWindow> open(const std::string& ini = {}) {
    const auto path = folder.path() / "Zarn.ini";
    if (!ini.empty()) {
      std::ofstream(path) << ini;
    }
    MainWindow::Options options;
    options.seed = 11u;
    options.settingsFile = path;
    options.makeRules = rules.maker();
    auto window =
        std::make_unique<MainWindow>(DataFiles({ZARN_SOURCE_DATA_DIR}), std::move(options));
    window->AllSoundsItem->trigger(); // no cues to wait for in the tests
    return window;
  }

  // Answers the next message box, remembering its text.
  void expectMessageBox(QString& text) {
    // The zero timer fires at the next pass of an event loop, which is the box's own loop if the
    // box opens first. So this is called before the act that opens the box, it answers one box,
    // and text must outlive the timer. With no box open, text stays as it was.
    QTimer::singleShot(0, [&text] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text = box->text();
        box->accept();
      }
    });
  }

  test::TempDir folder;
  // The rules of the window opened last.
  HeldRules rules;
};

// Columns and rows count from 0 and a tile is 9 pixels wide: cell 15, 26 is the square that starts
// at pixel 135, 234.
QImage cellImage(const MainWindow& w, int column, int row) {
  const int rc = 9;
  return w.Field->picture().copy(column * rc, row * rc, rc, rc);
}

TEST_F(MainWindowTest, FieldAndPanelFollowTheBoard) {
  auto w = open();
  // 30 cells of 9 pixels each way; the side panel adds 98 to the width.
  EXPECT_EQ(w->Field->size(), QSize(270, 270));
  EXPECT_EQ(w->centralWidget()->width(), 270 + 98);
  EXPECT_GE(w->centralWidget()->height(), 270);
  EXPECT_EQ(w->Panel->IHeadU->size(), QSize(9, 9));
  EXPECT_EQ(w->Panel->LegendImages[5]->size(), QSize(18, 9))
      << "the gate picture is two cells wide";
  // The snake's head at its start cell shows the head tile.
  const QImage head = cellImage(*w, 15, 26);
  const QImage body = cellImage(*w, 15, 27);
  EXPECT_NE(head, body);
  EXPECT_EQ(w->Panel->PanelHelp->y() + w->Panel->PanelHelp->height(),
            w->centralWidget()->height() - 10);
}

TEST_F(MainWindowTest, LabelsMirrorTheGameAfterATick) {
  auto w = open();
  QTest::keyClick(w.get(), Qt::Key_Left);
  EXPECT_TRUE(w->GameTimer.isActive()) << "a key starts the game";
  rules.state().GrowPending = 2;
  rules.engine().gameClockTick();
  EXPECT_EQ(w->Panel->Length->text(), "4");
  rules.state().Lives = 2;
  rules.engine().loseLife();
  EXPECT_EQ(w->Panel->Lives->text(), "x 1");
  EXPECT_FALSE(w->GameTimer.isActive());
}

TEST_F(MainWindowTest, MenuCarriesItsShortcutsAndMarks) {
  auto w = open("[options]\nSpeed=50\n");
  // Of the levels, three are checked: 0 on the backquote key, 1 on its own digit and 10 on the 0
  // key.
  const std::pair<QAction*, QKeySequence> keys[] = {
      {w->NewGameItem, QKeySequence(Qt::Key_F2)},
      {w->PauseItem, QKeySequence(Qt::Key_P)},
      {w->SlowItem, QKeySequence(Qt::CTRL | Qt::Key_F1)},
      {w->SpeedDialogItem, QKeySequence(Qt::CTRL | Qt::Key_F4)},
      {w->AllSoundsItem, QKeySequence(Qt::CTRL | Qt::Key_S)},
      {w->StepSoundItem, QKeySequence(Qt::CTRL | Qt::Key_A)},
      {w->FieldSetupItem, QKeySequence(Qt::CTRL | Qt::Key_O)},
      {w->RussianItem, QKeySequence(Qt::CTRL | Qt::Key_R)},
      {w->EnglishItem, QKeySequence(Qt::CTRL | Qt::Key_E)},
      {w->HelpItem, QKeySequence(Qt::Key_F1)},
      {w->LevelItems[0], QKeySequence(Qt::CTRL | Qt::Key_QuoteLeft)},
      {w->LevelItems[1], QKeySequence(Qt::CTRL | Qt::Key_1)},
      {w->LevelItems[10], QKeySequence(Qt::CTRL | Qt::Key_0)},
  };
  for (const auto& [action, key] : keys) {
    EXPECT_EQ(action->shortcut(), key) << action->objectName().toStdString();
  }
  EXPECT_TRUE(w->FastItem->isChecked()) << "Speed 50 marks the meteor";
  EXPECT_FALSE(w->SpeedDialogItem->isChecked());
  EXPECT_TRUE(w->LevelItems[0]->isChecked());
  EXPECT_FALSE(w->StepSoundItem->isChecked());
  // The settings name no language, so Russian is the default.
  EXPECT_TRUE(w->RussianItem->isChecked());
  EXPECT_FALSE(w->EnglishItem->isChecked());
  EXPECT_EQ(w->GameTimer.interval(), 50);
  // A coarse Qt timer may be off by 5 percent, 2.5 ms at this speed; a precise one aims at the
  // millisecond.
  EXPECT_EQ(w->GameTimer.timerType(), Qt::PreciseTimer);
}

TEST_F(MainWindowTest, UnusualSpeedMarksMore) {
  auto w = open("[options]\nSpeed=77\n");
  // 77 is none of the preset intervals 150, 100 and 50, so the mark goes to the item that opens
  // the dialog.
  EXPECT_TRUE(w->SpeedDialogItem->isChecked());
  EXPECT_EQ(w->GameTimer.interval(), 77);
}

TEST_F(MainWindowTest, BrokenTileSheetShowsItsNameAndTheGameGoesOn) {
  QString text;
  // Set before open(), because the box appears while the window is being built and holds the
  // constructor until it is answered.
  expectMessageBox(text);
  auto w = open("[options]\nFileCells=nosuch.bmp\n");
  EXPECT_TRUE(text.contains("nosuch.bmp")) << text.toStdString();
  // The program keeps running: a key and a tick do not crash.
  QTest::keyClick(w.get(), Qt::Key_Up);
  rules.engine().gameClockTick();
  SUCCEED();
}

TEST_F(MainWindowTest, LevelItemFollowsTheLevel) {
  auto w = open();
  w->LevelItems[7]->trigger();
  EXPECT_EQ(w->engine().state().Level, 7);
  EXPECT_TRUE(w->LevelItems[7]->isChecked());
  EXPECT_EQ(w->Panel->Level->text(), "7 уровень");
  w->NewGameItem->trigger();
  EXPECT_TRUE(w->LevelItems[0]->isChecked());
}

TEST_F(MainWindowTest, MenuWindowsHoldTheGameClock) {
  auto w = open();
  QTest::keyClick(w.get(), Qt::Key_Left);
  ASSERT_TRUE(w->GameTimer.isActive());
  // Starts as true so that the check below fails if the timer's function has not run.
  bool runningInside = true;
  // Runs inside the about box's event loop, since trigger() returns after the box is closed.
  // Without accept() the test would hang there.
  QTimer::singleShot(0, [&] {
    runningInside = w->GameTimer.isActive();
    w->aboutBox().accept();
  });
  w->AboutItem->trigger();
  EXPECT_FALSE(runningInside);
  EXPECT_TRUE(w->GameTimer.isActive()) << "runs on as it was";
}

TEST_F(MainWindowTest, WaitingGameRunsNoClock) {
  auto w = open();
  EXPECT_FALSE(w->GameTimer.isActive());
  EXPECT_FALSE(w->ExitTimer.isActive());
  // The only timer left is the one that closes the audio device, once.
  EXPECT_TRUE(w->AudioIdle.isSingleShot());
  EXPECT_GE(w->AudioIdle.interval(), 1000);
  EXPECT_FALSE(w->Panel->AnimMovie->state() == QMovie::Running);
}

TEST_F(MainWindowTest, ArrowsReachTheGameAsVirtualKeys) {
  auto w = open();
  QTest::keyClick(w.get(), Qt::Key_Left);
  EXPECT_EQ(w->engine().state().Heading, Direction::Left);
  rules.engine().gameClockTick();
  QTest::keyClick(w.get(), Qt::Key_Up);
  EXPECT_EQ(w->engine().state().Heading, Direction::Up);
}

} // namespace
} // namespace zarn

namespace zarn {
namespace {

// Focus and popups need a real active window, so this test shows one and waits for it instead of
// sending keys to a hidden window.
TEST(MainWindowKeysTest, AnArrowAfterEscapeFromAMenuStartsTheWaitingGame) {
  QTemporaryDir folder;
  MainWindow::Options options;
  options.seed = 3u;
  options.settingsFile = std::filesystem::path(folder.path().toStdString()) / "Zarn.ini";
  MainWindow w(DataFiles({ZARN_SOURCE_DATA_DIR}), std::move(options));
  w.AllSoundsItem->trigger();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.setFocus();
  // The player clicks the game menu open.
  QTest::mouseClick(w.menuBar(), Qt::LeftButton, {},
                    w.menuBar()->actionGeometry(w.FileMenu->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
  QTest::qWait(20);
  // The menu bar lets the keys go: it neither holds a menu nor the focus.
  EXPECT_EQ(w.menuBar()->activeAction(), nullptr);
  EXPECT_FALSE(w.menuBar()->hasFocus());
  // The key goes to the widget that has the focus, as a real keyboard would send it; sent straight
  // to the window it would miss a menu bar that had kept the focus.
  QWidget* keys = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &w;
  QTest::keyClick(keys, Qt::Key_Left);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu opened";
  EXPECT_TRUE(w.GameTimer.isActive()) << "the arrow started the game";
}

TEST(MainWindowKeysTest, ARebuildThatChangesTheSizeKeepsTheWindowOnTheScreen) {
  QTemporaryDir folder;
  MainWindow::Options options;
  options.settingsFile = std::filesystem::path(folder.path().toStdString()) / "Zarn.ini";
  MainWindow w(DataFiles({ZARN_SOURCE_DATA_DIR}), std::move(options));
  w.AllSoundsItem->trigger();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // From the corner, a window that a rebuild leaves in place would fail the centring check.
  w.move(0, 0);
  const QRect room = w.screen()->availableGeometry();
  struct Case {
    int cells;
  };
  // From wide to narrow: with 9 pixel tiles and the panel's 98 the contents are 998, 638 and 368
  // pixels wide, so which branch below is taken depends on the screen.
  for (const Case c : {Case{100}, Case{60}, Case{30}}) {
    SCOPED_TRACE(c.cells);
    // The field setup warns of a window larger than the screen; go on.
    test::MessageBoxAnswer goOn(QMessageBox::Yes);
    ASSERT_FALSE(w.program().applyFieldSetup({c.cells, 100, 0}, false));
    ASSERT_TRUE(w.program().buildBoard());
    // The frame counts the title bar and borders, which have to fit on the screen too.
    const QRect frame = w.frameGeometry();
    if (frame.width() <= room.width() && frame.height() <= room.height()) {
      EXPECT_TRUE(room.contains(frame)) << "whole on the screen";
      // Halves of odd sizes are rounded, so the centres may differ by one pixel.
      EXPECT_LE(std::abs(frame.center().x() - room.center().x()), 1) << "centred";
    } else {
      EXPECT_TRUE(room.contains(frame.topLeft())) << "its top-left corner on the screen";
    }
  }
}

} // namespace
} // namespace zarn
