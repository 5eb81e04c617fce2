// Every window within the free area of a 1366x768 screen, at the scale
// factor the run was registered with (CMakeLists.txt: 1 to 2, each a run of
// its own on a screen of that size).
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include <cmath>
#include <optional>

#include "DesktopFixture.h"
#include "RegisteredRatio.h"
#include "app/windows/AboutDialog.h"
#include "app/windows/AddTileSetDialog.h"
#include "app/windows/DailyTableWindow.h"
#include "app/windows/DrugMessageWindow.h"
#include "app/windows/FieldSetupDialog.h"
#include "app/windows/HallOfFameWindow.h"
#include "app/windows/HelpWindow.h"
#include "app/windows/NameDialog.h"
#include "app/windows/SharedTableDialog.h"
#include "app/windows/SpeedDialog.h"

namespace zarn {
namespace {

// The run's scale and screen really are the registered ones: a run whose
// environment got lost would check a 1x screen of another size.
void expectRegisteredScreen() {
  const std::optional<double> scale = test::registeredRatio();
  ASSERT_TRUE(scale.has_value()) << "run without its ratio; see tests/desktop/CMakeLists.txt";
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const double ratio = screen->devicePixelRatio();
  ASSERT_DOUBLE_EQ(ratio, *scale);
  EXPECT_LE(std::abs(screen->geometry().width() * ratio - 1366), ratio);
  EXPECT_LE(std::abs(screen->geometry().height() * ratio - 768), ratio);
}

class ScreenFitTest : public test::DesktopTest {
protected:
  // The main window, shown, once the screen is known to be the registered one.
  std::unique_ptr<MainWindow> openShown() {
    expectRegisteredScreen();
    if (HasFatalFailure()) {
      return nullptr;
    }
    auto w = open();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
  }

  static void expectWithinFreeArea(const QWidget& window) {
    const QRect room = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(room.contains(frame))
        << frame.width() << "x" << frame.height() << "+" << frame.x() << "+" << frame.y() << " in "
        << room.width() << "x" << room.height();
  }
};

TEST_F(ScreenFitTest, EveryWindowLiesWithinTheScreensFreeArea) {
  auto w = openShown();
  ASSERT_NE(w, nullptr);
  const std::vector<QWidget*> windows = {w.get(),
                                         &w->speedDialog(),
                                         &w->fieldSetupDialog(),
                                         &w->fieldSetupDialog().formAdd(),
                                         &w->nameDialog(),
                                         &w->fameWindow(),
                                         &w->dailyWindow(),
                                         &w->aboutBox(),
                                         &w->drugMessage(),
                                         &w->sharedTableDialog()};
  for (QWidget* window : windows) {
    SCOPED_TRACE(window->objectName().toStdString());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::qWait(20);
    expectWithinFreeArea(*window);
    if (window != w.get()) {
      window->hide();
    }
  }
}

TEST_F(ScreenFitTest, TheHelpFitsAndScrollsWhatItCannotShow) {
  auto w = openShown();
  ASSERT_NE(w, nullptr);
  for (const char* topic : {"en", "ru"}) {
    SCOPED_TRACE(topic);
    w->openHelp(topic);
    HelpWindow& help = w->help();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    QTest::qWait(20);
    expectWithinFreeArea(help);
    EXPECT_GT(help.browser()->verticalScrollBar()->maximum(), 0) << "the rest scrolls";
    help.hide();
  }
}

} // namespace
} // namespace zarn
