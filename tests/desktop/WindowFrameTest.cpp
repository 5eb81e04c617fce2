// The windows against the window system: their frames, their owners, and
// what a request to maximize them does. Runs offscreen in the test suite and
// under a Wayland compositor from tools/weston-check.sh.
#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "DesktopFixture.h"
#include "app/field/FieldView.h"
#include "app/windows/AboutDialog.h"
#include "app/windows/DrugMessageWindow.h"
#include "app/windows/FieldSetupDialog.h"
#include "app/windows/HallOfFameWindow.h"
#include "app/windows/KeysDialog.h"
#include "app/windows/NameDialog.h"
#include "app/windows/SidePanel.h"
#include "app/windows/SpeedDialog.h"
#include "board/BoardGeometry.h"

namespace zarn {
namespace {

using WindowFrameTest = test::DesktopTest;

// Every dialog of fixed size.
std::vector<QWidget*> fixedWindows(MainWindow& w) {
  // Both the flag test and the transient parent test walk this list. A dialog added here must have
  // equal minimum and maximum sizes, offer no maximize, minimize or help button, and belong to the
  // main window once shown.
  return {&w.speedDialog(), &w.fieldSetupDialog(), &w.nameDialog(), &w.fameWindow(),
          &w.drugMessage(), &w.aboutBox(),         &w.keysDialog()};
}

TEST_F(WindowFrameTest, DialogsOfferOnlyTheirCloseBoxTheMainWindowAlsoMaximize) {
  auto w = open();
  for (QWidget* window : fixedWindows(*w)) {
    SCOPED_TRACE(window->objectName().toStdString());
    const Qt::WindowFlags flags = window->windowFlags();
    // With this hint Qt leaves out its default title bar buttons, so the remaining flags tell
    // exactly which ones are asked for.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "the buttons are chosen, not the default";
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "fixed size";
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
  }
  const Qt::WindowFlags main = w->windowFlags();
  EXPECT_TRUE(main & Qt::CustomizeWindowHint);
  EXPECT_TRUE(main & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(main & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(main & Qt::WindowContextHelpButtonHint);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(w->fameWindow().windowFlags() & Qt::WindowCloseButtonHint);
  // A close box would promise what this window refuses: it stays until its own timer ends it.
  EXPECT_FALSE(w->drugMessage().windowFlags() & Qt::WindowCloseButtonHint)
      << "the drug message has no button at all";
}

TEST_F(WindowFrameTest, DialogsAreTransientForTheMainWindow) {
  auto w = open();
  w->show();
  // The main window needs its native window first, since that is what the dialogs' transient
  // parent is compared with.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  for (QWidget* window : fixedWindows(*w)) {
    SCOPED_TRACE(window->objectName().toStdString());
    window->show();
    // A widget has no window handle until its native window is created, which show() brings about.
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), w->windowHandle());
    window->hide();
  }
}

// Asks for a state the way a window frame's button or the compositor does,
// and lets the window system answer.
void requestState(QWidget& window, Qt::WindowStates state) {
  // The request goes to the QWindow and not through QWidget::setWindowState, so the widget learns
  // of the change from the window system, as it would from a click on the frame.
  window.windowHandle()->setWindowStates(state);
  // A fixed wait, because a refused request may change nothing that could be waited for.
  QTest::qWait(400);
}

// Where the field and the panel lie in the main window's client area.
QRect fieldRect(const MainWindow& w) {
  return w.Field->geometry();
}

// The window at the size it is given: the field at the largest whole zoom
// that fits, centred with the panel beside it, the game going on.
void expectGivenSize(MainWindow& w, const QRect& screen) {
  const QWidget* area = w.centralWidget();
  EXPECT_GT(area->width(), 368) << "the window took the size it was given";
  EXPECT_LE(w.frameGeometry().width(), screen.width());
  const int zoom = w.Field->zoom();
  const int side = w.Field->width();
  // The expected zoom comes from largestZoom itself, fed with the unzoomed side, the client area,
  // the panel width and the pixel ratio. This checks that the window applies the rule, not the
  // rule's own arithmetic.
  EXPECT_EQ(zoom, largestZoom(w.Field->side(), {area->width(), area->height()}, SidePanelWidth,
                              w.Field->devicePixelRatioF()));
  EXPECT_GT(zoom, 1);
  const QRect field = fieldRect(w);
  const QRect panel = w.Panel->geometry();
  // QRect::right() is the last column inside the rectangle, so the panel starts one further: a
  // field at 0 with width 180 has right() 179 and the panel's left is 180.
  EXPECT_EQ(panel.left(), field.right() + 1) << "the panel beside the field";
  EXPECT_EQ(panel.top(), field.top());
  // Compares the margin left of the field with the one right of the panel. An odd remainder cannot
  // be halved, so a difference of one is allowed: 5 spare pixels split into 2 and 3.
  EXPECT_LE(std::abs(field.left() - (area->width() - panel.right() - 1)), 1) << "centred";
  EXPECT_LE(std::abs(field.top() - (area->height() - field.bottom() - 1)), 1) << "centred";
  EXPECT_EQ(field.size(), QSize(side, side));
}

TEST_F(WindowFrameTest, MaximizedOrFullScreenTheFieldFillsTheScreenRestoredItsOwnSize) {
  auto w = open();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  // The key press starts the game, so that the state changes below happen while its timer runs.
  QTest::keyClick(w->windowHandle(), Qt::Key_Left);
  ASSERT_TRUE(w->GameTimer.isActive());
  const QSize own = w->size();
  const QRect ownField = fieldRect(*w);
  const QRect screen = w->screen()->geometry();

  for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
    SCOPED_TRACE(state);
    requestState(*w, state);
    ASSERT_TRUE(w->windowState() & state);
    expectGivenSize(*w, screen);
    EXPECT_EQ(w->FullScreenItem->isChecked(), state == Qt::WindowFullScreen);
    EXPECT_TRUE(w->GameTimer.isActive()) << "the game goes on";
    // A key for the present heading would leave nothing to observe, so Up is pressed while heading
    // Left, and Left otherwise.
    const Direction heading = w->engine().state().Heading;
    QTest::keyClick(w->windowHandle(), heading == Direction::Left ? Qt::Key_Up : Qt::Key_Left);
    EXPECT_NE(w->engine().state().Heading, heading) << "and takes keys";

    // Each pass goes back to the normal state, so the second one also starts from the window's own
    // size and the restoring is checked twice.
    requestState(*w, Qt::WindowNoState);
    EXPECT_EQ(w->size(), own);
    EXPECT_EQ(fieldRect(*w), ownField);
    EXPECT_FALSE(w->FullScreenItem->isChecked());
  }
}

TEST_F(WindowFrameTest, TheFullScreenItemSwitchesBackAndForth) {
  auto w = open();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  const QSize own = w->size();
  EXPECT_EQ(w->FullScreenItem->shortcut(), QKeySequence(Qt::Key_F11));
  // Qt treats a shortcut shared by two enabled actions as ambiguous and triggers neither, so no
  // other action of the window may claim F11.
  for (QAction* other : w->actions()) {
    if (other != w->FullScreenItem) {
      EXPECT_NE(other->shortcut(), QKeySequence(Qt::Key_F11)) << other->objectName().toStdString();
    }
  }
  // The key itself reaches the window only where it is active, which a
  // Wayland compositor need not grant a test's window: the item stands in.
  if (QGuiApplication::platformName().startsWith("wayland")) {
    w->FullScreenItem->trigger();
  } else {
    QTest::keyClick(w->windowHandle(), Qt::Key_F11);
  }
  // A compositor may take its time to answer.
  EXPECT_TRUE(QTest::qWaitFor([&w, own] { return w->size() != own; }, 2000));
  EXPECT_TRUE(w->windowState() & Qt::WindowFullScreen);
  EXPECT_TRUE(w->FullScreenItem->isChecked());
  expectGivenSize(*w, w->screen()->geometry());
  w->FullScreenItem->trigger();
  // Restoring is answered asynchronously as well; the wait ends as soon as the old size is back
  // and gives up after two seconds.
  EXPECT_TRUE(QTest::qWaitFor([&w, own] { return w->size() == own; }, 2000));
  EXPECT_FALSE(w->windowState() & Qt::WindowFullScreen);
  EXPECT_EQ(w->size(), own);
}

TEST_F(WindowFrameTest, ANewFieldWhileMaximizedKeepsTheGivenSize) {
  auto w = open();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  requestState(*w, Qt::WindowMaximized);
  // Read after maximizing: this is the size that the new field must not change.
  const QSize given = w->size();
  ASSERT_FALSE(w->program().applyFieldSetup({20, 100, 0}, false));
  ASSERT_TRUE(w->program().buildBoard());
  // Lets pending layout and resize events run, so that a window that wrongly shrank to its new
  // field would be caught.
  QTest::qWait(100);
  EXPECT_EQ(w->size(), given);
  expectGivenSize(*w, w->screen()->geometry());
  // side() is the unzoomed side and stays 180 at any zoom, while width() holds the zoomed one.
  EXPECT_EQ(w->Field->side(), 180);
  requestState(*w, Qt::WindowNoState);
  EXPECT_EQ(w->Field->size(), QSize(180, 180)) << "its own zoom again";
  // The height is taken from the widget itself, so this pins the width alone: 180 + 98 = 278.
  EXPECT_EQ(w->centralWidget()->size(), QSize(180 + 98, w->centralWidget()->height()));
}

TEST_F(WindowFrameTest, DialogsSurviveAMaximizeRequestAtTheirOwnSize) {
  auto w = open();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  // The list's type is spelled out because the two pointers are of different dialog classes, from
  // which no common element type could be deduced.
  for (QDialog* dialog : std::initializer_list<QDialog*>{&w->aboutBox(), &w->keysDialog()}) {
    SCOPED_TRACE(dialog->objectName().toStdString());
    const QSize own = dialog->size();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
      requestState(*dialog, state);
      EXPECT_FALSE(dialog->windowHandle()->windowStates() &
                   (Qt::WindowMaximized | Qt::WindowFullScreen));
      // The dialog must neither grow nor lose its fixed limits, so all sizes are checked again
      // after each request.
      EXPECT_EQ(dialog->size(), own);
      EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    }
    dialog->close();
  }
  EXPECT_EQ(w->aboutBox().size(), QSize(434, 161));
}

} // namespace
} // namespace zarn
