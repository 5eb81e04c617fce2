/*
 * Checks that the drug message ignores Escape and close() and disappears only when its
 * three-second countdown ends. showMessage returns only once the window is gone, so the probes are
 * queued beforehand and run inside its event loop; their findings are kept in local flags and
 * checked afterwards.
 */
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/windows/DrugMessageWindow.h"

namespace zarn {
namespace {

TEST(FormMesWarnTest, ClosesOnlyByItsOwnTimer) {
  DrugMessageWindow form;
  EXPECT_EQ(form.windowTitle(), "Warming");
  EXPECT_EQ(form.Countdown.interval(), 3000);
  EXPECT_FALSE(form.Countdown.isActive()) << "off until shown";

  bool probed = false;
  bool visibleAfterEscape = false;
  bool visibleAfterClose = false;
  QString shown;
  QTimer::singleShot(0, &form, [&] {
    probed = true;
    shown = form.Message->text();
    QTest::keyClick(&form, Qt::Key_Escape);
    visibleAfterEscape = form.isVisible();
    form.close();
    visibleAfterClose = form.isVisible();
  });
  // Far beyond the three seconds: ends the wait should the timer never close it.
  bool stuck = false;
  QTimer::singleShot(20000, &form, [&] {
    stuck = true;
    // done() ends the dialog directly, where close() is refused.
    form.done(QDialog::Rejected);
  });

  form.showMessage("Warning! Keys was redefined! ha-ha ;)    ( 21 sec )");
  EXPECT_TRUE(probed);
  EXPECT_EQ(shown, "Warning! Keys was redefined! ha-ha ;)    ( 21 sec )");
  EXPECT_TRUE(visibleAfterEscape);
  EXPECT_TRUE(visibleAfterClose);
  EXPECT_FALSE(stuck);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.Countdown.isActive());
}

} // namespace
} // namespace zarn
