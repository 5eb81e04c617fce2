/*
 * Keeps the mark's glyph in one chosen colour through palette changes, and measures the contrast
 * of two colours by relative luminance. The constructor and changeEvent() both go through
 * followPalette(), with following_ stopping it from re-entering itself.
 */
#include "app/widgets/WatchMark.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace zarn {

namespace {

double channel(double value) {
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

} // namespace

// Taking the lighter as numerator makes the order of arguments irrelevant: black and white give
// 1.05 / 0.05 = 21, equal colours 1.
double contrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

WatchMark::WatchMark(QWidget* parent, std::optional<QColor> colour)
    : QToolButton(parent), colour_(colour) {
  setText(QString(QChar(0x25B6)));
  setAutoRaise(true);
  setCursor(Qt::PointingHandCursor);
  followPalette();
}

void WatchMark::changeEvent(QEvent* event) {
  QToolButton::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && !following_) {
    followPalette();
  }
}

void WatchMark::followPalette() {
  // Setting the palette is itself a palette change: not followed again.
  following_ = true;
  QPalette mark = palette();
  // Text itself is left unset, so it still follows the parent's palette at the next change.
  const QColor colour = colour_.value_or(mark.color(QPalette::Text));
  mark.setColor(QPalette::ButtonText, colour);
  mark.setColor(QPalette::WindowText, colour);
  setPalette(mark);
  following_ = false;
}

} // namespace zarn
