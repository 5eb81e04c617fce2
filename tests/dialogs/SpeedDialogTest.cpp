/*
 * Drives a SpeedDialog through setInterval, its slider and its buttons, and checks the label,
 * result() and value() after each step. The form is opened with show(), which returns at once, so
 * the test can move the slider and click while it is up. setInterval comes before each show,
 * because the opening position follows from it.
 */
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include "app/windows/SpeedDialog.h"

namespace zarn {
namespace {

TEST(FormVelTest, TheScaleShowsTheIntervalHeldToItsRange) {
  struct Case {
    int interval;
    int shown;
  };
  // 400 is held to 300 and 5 is raised to 20, while 150 and the two bounds pass unchanged.
  const Case cases[] = {{400, 300}, {5, 20}, {150, 150}, {20, 20}, {300, 300}};
  SpeedDialog form;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    form.setInterval(c.interval);
    form.show();
    EXPECT_EQ(form.Scale->value(), c.shown);
    EXPECT_EQ(form.ScaleValue->text(), QString::number(c.shown));
    // Cancel hides the form, so the next case opens the same object again.
    form.CancelButton->click();
    EXPECT_FALSE(form.isVisible());
  }
}

TEST(FormVelTest, OkGivesTheValueTheScaleWasMovedTo) {
  SpeedDialog form;
  form.setInterval(100);
  form.show();
  form.Scale->setValue(237);
  EXPECT_EQ(form.ScaleValue->text(), "237");
  form.OkButton->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.value(), 237);

  // The next opening starts from the interval given again, not from the scale.
  form.setInterval(50);
  form.show();
  EXPECT_EQ(form.ScaleValue->text(), "50");
  form.CancelButton->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

} // namespace
} // namespace zarn

namespace zarn {
namespace {

TEST(SpeedDialogLayoutTest, TheScaleAndItsHandleStayInsideTheWindowAtBothEnds) {
  SpeedDialog form;
  for (const int interval : {SpeedDialog::MinInterval, SpeedDialog::MaxInterval}) {
    form.setInterval(interval);
    form.show();
    EXPECT_TRUE(form.rect().contains(form.Scale->geometry())) << interval;
    form.hide();
  }
}

} // namespace
} // namespace zarn
