// Every window of fixed size, held open in turn while a compositor outside
// maximizes it, restores it, makes it full screen and restores it again: the
// steps come from tools/weston-check.sh, which presses weston's own keys. A
// window that cannot take the size the compositor offers loses the whole
// connection, so the test's process dies with it; one that lives must come
// back at its own size. Without the script the test has nobody to drive it.
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWindow>

#include "DesktopFixture.h"
#include "app/windows/AboutDialog.h"
#include "app/windows/AddTileSetDialog.h"
#include "app/windows/DailyTableWindow.h"
#include "app/windows/DrugMessageWindow.h"
#include "app/windows/FieldSetupDialog.h"
#include "app/windows/HallOfFameWindow.h"
#include "app/windows/KeysDialog.h"
#include "app/windows/NameDialog.h"
#include "app/windows/SharedTableDialog.h"
#include "app/windows/SpeedDialog.h"

namespace zarn {
namespace {

using CompositorStepsTest = test::DesktopTest;

// Tells the script which window waits, by a file that appears whole.
void announce(const QString& folder, const QString& name) {
  const QString ready = folder + "/ready";
  QFile file(ready + ".part");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(name.toUtf8());
  file.close();
  ASSERT_TRUE(QFile::rename(ready + ".part", ready));
}

TEST_F(CompositorStepsTest, EveryFixedWindowLivesThroughMaximizeRestoreFullScreenRestore) {
  const QString steps = qEnvironmentVariable("ZARN_COMPOSITOR_STEPS");
  if (steps.isEmpty()) {
    GTEST_SKIP() << "the compositor's steps come from tools/weston-check.sh";
  }
  auto w = open();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  const std::vector<QWidget*> windows = {
      &w->speedDialog(),      &w->fieldSetupDialog(), &w->fieldSetupDialog().formAdd(),
      &w->nameDialog(),       &w->fameWindow(),       &w->dailyWindow(),
      &w->aboutBox(),         &w->drugMessage(),      &w->keysDialog(),
      &w->sharedTableDialog()};
  for (QWidget* window : windows) {
    SCOPED_TRACE(window->objectName().toStdString());
    window->show();
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Taken once shown: a window laid out by its contents has its size then.
    const QSize own = window->size();
    // The drug's message closes itself after a moment: here it waits.
    w->drugMessage().Countdown.stop();
    QTest::qWait(500);
    // What the compositor asked, so that the steps are known to have reached
    // this window and not another.
    Qt::WindowStates asked;
    const QMetaObject::Connection watch =
        QObject::connect(window->windowHandle(), &QWindow::windowStateChanged,
                         [&asked](Qt::WindowState state) { asked |= state; });
    announce(steps, window->objectName());
    // Four steps of 3 s each and the script's own checks: a minute is plenty.
    const QString done = steps + "/done";
    ASSERT_TRUE(QTest::qWaitFor([&done] { return QFile::exists(done); }, 60000))
        << "the script did not finish its steps";
    QFile::remove(done);
    QObject::disconnect(watch);
    EXPECT_TRUE(asked & Qt::WindowMaximized);
    EXPECT_TRUE(asked & Qt::WindowFullScreen);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([window, own] { return window->size() == own; }, 2000))
        << "back at its own size";
    EXPECT_EQ(window->size(), own);
    EXPECT_FALSE(window->windowHandle()->windowStates() &
                 (Qt::WindowMaximized | Qt::WindowFullScreen));
    window->hide();
    QTest::qWait(300);
  }
  announce(steps, "finished");
}

} // namespace
} // namespace zarn
