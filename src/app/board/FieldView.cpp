/*
 * Keeps the field as a 32-bit image and shows it. drawTile copies pixels into that image, notes
 * the changed rectangle and queues one flush for the event loop; flush turns the notes into
 * repaints, and paintEvent copies the exposed parts to the screen. resizeField has to run first,
 * since drawing into a null image does nothing.
 */
#include "app/board/FieldView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <cstring>

namespace zarn {

namespace {

// Beyond this many changed cells a whole repaint is cheaper than the region.
constexpr std::size_t MaxDirtyRects = 128;

} // namespace

FieldView::FieldView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void FieldView::resizeField(int side) {
  image_ = QImage(side, side, QImage::Format_RGB32);
  image_.fill(Qt::black);
  setFixedSize(side, side);
  dirty_.clear();
  update();
}

void FieldView::drawTile(const QImage& tile, int x, int y) {
  if (tile.isNull() || image_.isNull()) {
    return;
  }
  const QRect target = QRect(x, y, tile.width(), tile.height()).intersected(image_.rect());
  if (target.isEmpty()) {
    return;
  }
  const QImage source =
      tile.format() == QImage::Format_RGB32 ? tile : tile.convertToFormat(QImage::Format_RGB32);
  const auto bytes = static_cast<std::size_t>(target.width()) * 4;
  for (int row = target.top(); row <= target.bottom(); ++row) {
    // A 16-pixel tile at x = -4 is clipped to start at 0, so each row is read from 16 bytes in,
    // its fifth pixel.
    const uchar* from =
        source.constScanLine(row - y) + static_cast<std::ptrdiff_t>(target.left() - x) * 4;
    uchar* to = image_.scanLine(row) + static_cast<std::ptrdiff_t>(target.left()) * 4;
    std::memcpy(to, from, bytes);
  }
  // The list stops growing at 129 entries, one past the limit, which tells flush to repaint
  // everything.
  if (dirty_.size() <= MaxDirtyRects) {
    dirty_.push_back(target);
  }
  if (!flushQueued_) {
    flushQueued_ = true;
    QTimer::singleShot(0, this, [this] { flush(); });
  }
}

void FieldView::flush(bool now) {
  flushQueued_ = false;
  if (dirty_.empty()) {
    return;
  }
  if (dirty_.size() > MaxDirtyRects) {
    now ? repaint() : update();
  } else {
    for (const QRect& rect : dirty_) {
      now ? repaint(rect) : update(rect);
    }
  }
  dirty_.clear();
}

void FieldView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  for (const QRect& rect : event->region()) {
    painter.drawImage(rect, image_, rect);
  }
}

} // namespace zarn
