#include "app/field/FieldView.h"

#include <QPaintEvent>
#include <QPainter>

#include "board/BoardGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace zarn {

namespace {

// Draws that are not one whole cell are kept as they come, up to this many;
// beyond it their bounding rectangle stands for them. The rules never make
// such draws; the bound only keeps the list from growing without end.
constexpr std::size_t MaxDirtyAreas = 64;

// Changed cells scattered into more pieces than this are repainted as their
// bounding rectangle; a step of the snake changes four cells at most.
constexpr std::size_t MaxRepaintRects = 256;

// How long after the last board build a picture much larger than its field
// gives its memory back: longer than a recording's steps between builds.
constexpr int TrimAfterMs = 2000;

std::size_t pictureBytes(int side) {
  return side > 0 ? static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4 : 0;
}

std::shared_ptr<uchar[]> newPixels(std::size_t bytes) {
  return std::shared_ptr<uchar[]>(bytes > 0 ? new (std::nothrow) uchar[bytes] : nullptr);
}

void releasePixels(void* holder) {
  delete static_cast<std::shared_ptr<uchar[]>*>(holder);
}

// A picture on `pixels` that keeps them alive for as long as it or any copy
// of it lives.
QImage pictureOn(const std::shared_ptr<uchar[]>& pixels, int side) {
  return QImage(pixels.get(), side, side, side * 4, QImage::Format_RGB32, releasePixels,
                new std::shared_ptr<uchar[]>(pixels));
}

// A run of changed cells in one row, or a stack of equal runs, in cells.
struct CellSpan {
  int left;
  int right;
  int top;
  int bottom;
};

} // namespace

FieldView::FieldView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  trim_.setSingleShot(true);
  trim_.setInterval(TrimAfterMs);
  connect(&trim_, &QTimer::timeout, this, &FieldView::trimPixels);
}

void FieldView::resizeField(int side, int cell) {
  const int fitting = cell > 0 && side > 0 && side % cell == 0 ? cell : 0;
  zoom_ = normalZoom();
  trim_.start();
  if (side > 0 && side == side_ && fitting == cell_ && image_.size() == QSize(side, side)) {
    // The same board again (a recording may build one a hundred times): the
    // picture and what each cell shows stay true, and the board's drawing
    // then touches only the cells that change.
    setFixedSize(shownSide(zoom_), shownSide(zoom_));
    update();
    return;
  }
  const std::size_t bytes = pictureBytes(side);
  image_ = QImage();
  if (bytes > pixelBytes_ || pixels_.use_count() > 1) {
    pixels_.reset();
    pixels_ = newPixels(bytes);
    pixelBytes_ = pixels_ ? bytes : 0;
  }
  if (bytes > 0 && pixels_) {
    image_ = pictureOn(pixels_, side);
  }
  side_ = std::max(side, 0);
  setFixedSize(shownSide(zoom_), shownSide(zoom_));
  cell_ = fitting;
  columns_ = cell_ > 0 ? side / cell_ : 0;
  cellAt_.assign(cell_ > 0 ? static_cast<std::size_t>(side_) : 0, -1);
  for (int p = 0; p < side_ && cell_ > 0; p += cell_) {
    cellAt_[static_cast<std::size_t>(p)] = p / cell_;
  }
  clearField();
}

void FieldView::clearField() {
  image_.fill(Qt::black);
  const auto cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(columns_);
  shown_.assign(cells, Unknown);
  shownSlot_.assign(cells, NoSlot);
  cellDirty_.assign(cells, false);
  dirtyCells_.clear();
  dirtyAreas_.clear();
  // The whole picture is painted next: no cell needs to be kept count of
  // until then, which on the largest field is a million of them.
  wholeDirty_ = true;
  update();
}

void FieldView::trimPixels() {
  const std::size_t bytes = pictureBytes(image_.width());
  if (pixelBytes_ <= 2 * bytes + (1U << 20)) {
    return;
  }
  std::shared_ptr<uchar[]> fitting = newPixels(bytes);
  if (bytes > 0 && !fitting) {
    return;
  }
  if (bytes > 0) {
    std::memcpy(fitting.get(), image_.constBits(), bytes);
    image_ = pictureOn(fitting, image_.width());
  } else {
    image_ = QImage();
  }
  pixels_ = std::move(fitting);
  pixelBytes_ = bytes;
}

void FieldView::setZoom(int zoom) {
  zoom_ = std::clamp(zoom, 1, MaxZoom);
  setFixedSize(shownSide(zoom_), shownSide(zoom_));
  update();
}

double FieldView::ratio() const {
  return devicePixelRatioF();
}

int FieldView::normalZoom() const {
  return zarn::normalZoom(ratio());
}

int FieldView::shownSide(int zoom) const {
  return zarn::shownSide(side_, zoom, ratio());
}

QRect FieldView::shownArea(const QRect& area) const {
  // Outward to whole logical pixels: a cell's edge may fall inside one.
  const double scale = zoom_ / ratio();
  const auto low = [scale](int at) { return static_cast<int>(std::floor(at * scale)); };
  const auto high = [scale](int at) { return static_cast<int>(std::ceil(at * scale)); };
  return QRect(QPoint(low(area.left()), low(area.top())),
               QPoint(high(area.right() + 1) - 1, high(area.bottom() + 1) - 1));
}

void FieldView::drawNewTile(int slot, const QImage& tile, int x, int y) {
  if (cell_ > 0 && slot >= 0 && slot < NoSlot && x >= 0 && y >= 0 && x < side_ && y < side_) {
    const int column = cellAt_[static_cast<std::size_t>(x)];
    const int row = cellAt_[static_cast<std::size_t>(y)];
    if (column >= 0 && row >= 0) {
      const auto index = static_cast<std::size_t>(row * columns_ + column);
      drawTile(tile, x, y);
      if (shown_[index] == tile.cacheKey()) {
        shownSlot_[index] = static_cast<std::uint8_t>(slot);
      }
      return;
    }
  }
  drawTile(tile, x, y);
}

void FieldView::drawTile(const QImage& tile, int x, int y) {
  // A tick draws the whole snake: the common case, a tile the cell shows
  // already, costs two lookups and a compare.
  if (cell_ > 0 && x >= 0 && y >= 0 && x < side_ && y < side_) {
    const int column = cellAt_[static_cast<std::size_t>(x)];
    const int row = cellAt_[static_cast<std::size_t>(y)];
    if (column >= 0 && row >= 0) {
      const int index = row * columns_ + column;
      std::int64_t& shown = shown_[static_cast<std::size_t>(index)];
      const std::int64_t key = tile.cacheKey();
      if (shown == key) {
        return; // only a whole-cell copy of this very tile recorded its key
      }
      if (tile.width() == cell_ && tile.height() == cell_) {
        copyTile(tile, QRect(x, y, cell_, cell_), x, y);
        shown = key;
        shownSlot_[static_cast<std::size_t>(index)] = NoSlot;
        markCell(index);
        return;
      }
    }
  }
  if (tile.isNull() || image_.isNull()) {
    return;
  }
  const QRect target = QRect(x, y, tile.width(), tile.height()).intersected(image_.rect());
  if (target.isEmpty()) {
    return;
  }
  copyTile(tile, target, x, y);
  forgetCells(target);
  if (dirtyAreas_.size() >= MaxDirtyAreas) {
    QRect bounds = target;
    for (const QRect& area : dirtyAreas_) {
      bounds |= area;
    }
    dirtyAreas_.assign(1, bounds);
  } else {
    dirtyAreas_.push_back(target);
  }
  queueFlush();
}

void FieldView::copyTile(const QImage& tile, const QRect& target, int x, int y) {
  // A board build copies a tile a million times on the largest field: no
  // picture is copied or looked up per row on the way.
  QImage converted;
  if (tile.format() != QImage::Format_RGB32) {
    converted = tile.convertToFormat(QImage::Format_RGB32);
  }
  const QImage& source = converted.isNull() ? tile : converted;
  const auto bytes = static_cast<std::size_t>(target.width()) * 4;
  const qsizetype fromStride = source.bytesPerLine();
  const qsizetype toStride = image_.bytesPerLine();
  const uchar* from = source.constBits() + static_cast<qsizetype>(target.top() - y) * fromStride +
                      static_cast<qsizetype>(target.left() - x) * 4;
  uchar* to = image_.bits() + static_cast<qsizetype>(target.top()) * toStride +
              static_cast<qsizetype>(target.left()) * 4;
  for (int row = target.top(); row <= target.bottom(); ++row) {
    std::memcpy(to, from, bytes);
    from += fromStride;
    to += toStride;
  }
}

void FieldView::forgetCells(const QRect& area) {
  if (cell_ == 0) {
    return;
  }
  for (int row = area.top() / cell_; row <= area.bottom() / cell_; ++row) {
    for (int column = area.left() / cell_; column <= area.right() / cell_; ++column) {
      shown_[static_cast<std::size_t>(row * columns_ + column)] = Unknown;
      shownSlot_[static_cast<std::size_t>(row * columns_ + column)] = NoSlot;
    }
  }
}

void FieldView::markCell(int index) {
  if (wholeDirty_) {
    return;
  }
  const auto at = static_cast<std::size_t>(index);
  if (!cellDirty_[at]) {
    cellDirty_[at] = true;
    dirtyCells_.push_back(index);
  }
  queueFlush();
}

void FieldView::queueFlush() {
  if (!flushQueued_) {
    flushQueued_ = true;
    // A posted call, not a zero timer: no timer to register and fire each tick.
    QMetaObject::invokeMethod(
        this, [this] { flush(); }, Qt::QueuedConnection);
  }
}

// The changed cells as few rectangles: runs along each row, and equal runs
// in rows below each other as one. A tick's few cells stay a few small
// rectangles; a whole new field becomes one.
std::vector<QRect> FieldView::dirtyRects() {
  std::sort(dirtyCells_.begin(), dirtyCells_.end());
  std::vector<CellSpan> spans;
  std::vector<std::size_t> above; // spans ending on the row above, left to right
  std::vector<std::size_t> current;
  std::size_t next = 0; // the first span above that may still match
  std::size_t i = 0;
  int row = -1;
  while (i < dirtyCells_.size()) {
    const int index = dirtyCells_[i];
    cellDirty_[static_cast<std::size_t>(index)] = false;
    const int runRow = index / columns_;
    const int left = index % columns_;
    int right = left;
    ++i;
    while (i < dirtyCells_.size() && dirtyCells_[i] == dirtyCells_[i - 1] + 1 &&
           dirtyCells_[i] / columns_ == runRow) {
      cellDirty_[static_cast<std::size_t>(dirtyCells_[i])] = false;
      ++right;
      ++i;
    }
    if (runRow != row) {
      above = runRow == row + 1 ? std::move(current) : std::vector<std::size_t>{};
      current.clear();
      next = 0;
      row = runRow;
    }
    while (next < above.size() && spans[above[next]].left < left) {
      ++next;
    }
    if (next < above.size() && spans[above[next]].left == left &&
        spans[above[next]].right == right) {
      spans[above[next]].bottom = runRow;
      current.push_back(above[next]);
    } else {
      spans.push_back({left, right, runRow, runRow});
      current.push_back(spans.size() - 1);
    }
  }
  dirtyCells_.clear();

  std::vector<QRect> rects;
  rects.reserve(spans.size() + dirtyAreas_.size());
  for (const CellSpan& span : spans) {
    rects.emplace_back(span.left * cell_, span.top * cell_, (span.right - span.left + 1) * cell_,
                       (span.bottom - span.top + 1) * cell_);
  }
  rects.insert(rects.end(), dirtyAreas_.begin(), dirtyAreas_.end());
  dirtyAreas_.clear();
  return rects;
}

void FieldView::flush(bool now) {
  flushQueued_ = false;
  if (wholeDirty_) {
    dirtyAreas_.clear();
    now ? repaint() : update();
    return;
  }
  if (dirtyCells_.empty() && dirtyAreas_.empty()) {
    return;
  }
  const std::vector<QRect> rects = dirtyRects();
  QRegion region;
  if (rects.size() > MaxRepaintRects) {
    QRect bounds;
    for (const QRect& rect : rects) {
      bounds |= rect;
    }
    region = bounds;
  } else {
    for (const QRect& rect : rects) {
      region += rect;
    }
  }
  if (zoom_ != 1 || ratio() != 1.0) {
    QRegion shown;
    for (const QRect& rect : region) {
      shown += shownArea(rect);
    }
    region = shown;
  }
  now ? repaint(region) : update(region);
}

void FieldView::paintEvent(QPaintEvent* event) {
  wholeDirty_ = false;
  QPainter painter(this);
  const double ratio = this->ratio();
  if (zoom_ == 1 && ratio == 1.0) {
    for (const QRect& rect : event->region()) {
      painter.drawImage(rect, image_, rect);
    }
    return;
  }
  // Drawn in device pixels, each picture pixel a square of zoom_ of them:
  // a logical rectangle would put the cell edges on fractions of a device
  // pixel at a ratio of 1.25 or 1.5, and cells would come out of two sizes.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.scale(1.0 / ratio, 1.0 / ratio);
  const QRect picture = image_.rect();
  for (const QRect& rect : event->region()) {
    // The picture pixels under the logical rectangle, whole.
    const auto low = [&](int at) { return static_cast<int>(std::floor(at * ratio / zoom_)); };
    const auto high = [&](int at) { return static_cast<int>(std::ceil(at * ratio / zoom_)); };
    const QRect source = QRect(QPoint(low(rect.left()), low(rect.top())),
                               QPoint(high(rect.right() + 1) - 1, high(rect.bottom() + 1) - 1))
                             .intersected(picture);
    if (source.isEmpty()) {
      continue;
    }
    painter.drawImage(QRect(source.topLeft() * zoom_, source.size() * zoom_), image_, source);
  }
  // The last logical pixel may reach past the picture: black there, as the
  // picture starts.
  const int shown = side_ * zoom_;
  const int beyond = static_cast<int>(std::ceil(std::max(width(), height()) * ratio)) + 1;
  painter.fillRect(QRect(shown, 0, beyond, beyond), Qt::black);
  painter.fillRect(QRect(0, shown, beyond, beyond), Qt::black);
}

} // namespace zarn
