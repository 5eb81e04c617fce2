// The windows against the window system: their frames, their owners, and
// what a request to maximize them does. Runs offscreen in the test suite and
// under a Wayland compositor from tools/weston-check.sh.
#include <QDialog>
#include <QLayout>
#include <QTest>
#include <QWindow>

#include "DesktopFixture.h"
#include "app/windows/TAboutBox.h"
#include "app/windows/TFormFame.h"
#include "app/windows/TFormMesWarn.h"
#include "app/windows/TFormName.h"
#include "app/windows/TFormSet.h"
#include "app/windows/TFormVel.h"

namespace zarn {
namespace {

using WindowFrameTest = test::DesktopTest;

// Every window of fixed size with the one that owns it.
std::vector<QWidget*> fixedWindows(TFormZarn& w) {
  return {&w,           &w.formVel(), &w.formSet(), &w.formName(), &w.formFame(), &w.formMesWarn(),
          &w.aboutBox()};
}

TEST_F(WindowFrameTest, FixedWindowsOfferNoMaximizeAndDialogsOnlyTheirCloseBox) {
  auto w = open();
  w->layout()->activate(); // the main window takes its size from its layout
  for (QWidget* window : fixedWindows(*w)) {
    SCOPED_TRACE(window->objectName().toStdString());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "the buttons are chosen, not the default";
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "fixed size";
    if (window != w.get()) {
      EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
      EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    }
  }
  EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(w->formFame().windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(w->formMesWarn().windowFlags() & Qt::WindowCloseButtonHint)
      << "the drug message has no button at all";
}

TEST_F(WindowFrameTest, DialogsAreTransientForTheMainWindow) {
  auto w = open();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  for (QWidget* window : fixedWindows(*w)) {
    if (window == w.get()) {
      continue;
    }
    SCOPED_TRACE(window->objectName().toStdString());
    window->show();
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), w->windowHandle());
    window->hide();
  }
}

// Asks for the maximized state the way a window frame's button does, and
// lets the window system answer.
void requestMaximized(QWidget& window) {
  window.windowHandle()->setWindowStates(Qt::WindowMaximized);
  QTest::qWait(400);
}

TEST_F(WindowFrameTest, MaximizeRequestLeavesTheWindowsAsTheyWere) {
  auto w = open();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  QTest::keyClick(w->windowHandle(), Qt::Key_Left);
  ASSERT_TRUE(w->Timer1.isActive());

  const QSize size = w->size();
  requestMaximized(*w);
  EXPECT_FALSE(w->windowHandle()->windowStates() & Qt::WindowMaximized);
  EXPECT_EQ(w->size(), size);
  EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "fixed again";
  EXPECT_TRUE(w->Timer1.isActive()) << "the game goes on";
  const Direction heading = w->engine().state().Heading;
  QTest::keyClick(w->windowHandle(), heading == Direction::Left ? Qt::Key_Up : Qt::Key_Left);
  EXPECT_NE(w->engine().state().Heading, heading) << "and takes keys";

  TAboutBox& about = w->aboutBox();
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  requestMaximized(about);
  EXPECT_EQ(about.size(), QSize(434, 161));
  EXPECT_EQ(about.minimumSize(), about.maximumSize());
  about.close();
}

} // namespace
} // namespace zarn
