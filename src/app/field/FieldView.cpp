#include "app/field/FieldView.h"

#include <QPaintEvent>
#include <QPainter>

#include "board/BoardGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zarn {

namespace {

// Draws that are not one whole cell are kept as they come, up to this many;
// beyond it their bounding rectangle stands for them. The rules never make
// such draws; the bound only keeps the list from growing without end.
constexpr std::size_t MaxDirtyAreas = 64;

// Changed cells scattered into more pieces than this are repainted as their
// bounding rectangle; a step of the snake changes four cells at most.
constexpr std::size_t MaxRepaintRects = 256;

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
}

void FieldView::resizeField(int side, int cell) {
  side_ = std::max(side, 0);
  cell_ = cell > 0 && side_ > 0 && side_ % cell == 0 ? cell : side_;
  columns_ = cell_ > 0 ? side_ / cell_ : 0;
  zoom_ = normalZoom();
  setFixedSize(shownSide(zoom_), shownSide(zoom_));
  cellAt_.assign(static_cast<std::size_t>(side_), -1);
  for (int p = 0; p < side_; p += cell_) {
    cellAt_[static_cast<std::size_t>(p)] = p / cell_;
  }
  const auto cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(columns_);
  cellEntry_.assign(cells, Black);
  entries_.clear();
  zoomedBytes_ = 0;
  entryOfKey_.clear();
  slotEntry_.fill(NoEntry);
  ownPictures_.clear();
  cellDirty_.assign(cells, false);
  dirtyCells_.clear();
  dirtyAreas_.clear();
  update();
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

std::uint16_t FieldView::entryFor(int slot, const QImage& tile) {
  const std::int64_t key = tile.cacheKey();
  if (slot >= 0 && slot < NoSlot) {
    const std::uint16_t known = slotEntry_[static_cast<std::size_t>(slot)];
    if (known != NoEntry && entries_[known].key == key) {
      return known;
    }
  }
  std::uint16_t entry = NoEntry;
  if (const auto found = entryOfKey_.find(key); found != entryOfKey_.end()) {
    entry = found->second;
  } else if (entries_.size() < MaxEntries) {
    entry = static_cast<std::uint16_t>(entries_.size());
    entries_.push_back(
        {tile.format() == QImage::Format_RGB32 ? tile : tile.convertToFormat(QImage::Format_RGB32),
         key, QImage()});
    entryOfKey_.emplace(key, entry);
  } else {
    return NoEntry; // more distinct pictures than any tile set has: drawn as parts
  }
  if (slot >= 0 && slot < NoSlot) {
    slotEntry_[static_cast<std::size_t>(slot)] = entry;
  }
  return entry;
}

void FieldView::place(int slot, const QImage& tile, int x, int y) {
  if (tile.isNull() || side_ == 0) {
    return;
  }
  if (x >= 0 && y >= 0 && x < side_ && y < side_ && tile.width() == cell_ &&
      tile.height() == cell_) {
    const int column = cellAt_[static_cast<std::size_t>(x)];
    const int row = cellAt_[static_cast<std::size_t>(y)];
    if (column >= 0 && row >= 0) {
      const int index = row * columns_ + column;
      const std::uint16_t entry = entryFor(slot, tile);
      if (entry != NoEntry) {
        std::uint16_t& shown = cellEntry_[static_cast<std::size_t>(index)];
        if (shown == entry) {
          return;
        }
        if (shown == OwnPicture) {
          ownPictures_.erase(index);
        }
        shown = entry;
        markCell(index);
        return;
      }
    }
  }
  drawPart(tile, x, y);
}

QImage FieldView::cellPicture(int index) const {
  const std::uint16_t shown = cellEntry_[static_cast<std::size_t>(index)];
  if (shown == OwnPicture) {
    return ownPictures_.at(index);
  }
  if (shown < entries_.size()) {
    return entries_[shown].tile;
  }
  QImage black(cell_, cell_, QImage::Format_RGB32);
  black.fill(Qt::black);
  return black;
}

QImage& FieldView::ownPicture(int index) {
  std::uint16_t& shown = cellEntry_[static_cast<std::size_t>(index)];
  if (shown != OwnPicture) {
    QImage own = cellPicture(index).copy();
    shown = OwnPicture;
    return ownPictures_[index] = std::move(own);
  }
  return ownPictures_[index];
}

void FieldView::drawPart(const QImage& tile, int x, int y) {
  const QRect target = QRect(x, y, tile.width(), tile.height()).intersected({0, 0, side_, side_});
  if (target.isEmpty()) {
    return;
  }
  const QImage source =
      tile.format() == QImage::Format_RGB32 ? tile : tile.convertToFormat(QImage::Format_RGB32);
  for (int row = target.top() / cell_; row <= target.bottom() / cell_; ++row) {
    for (int column = target.left() / cell_; column <= target.right() / cell_; ++column) {
      const QRect cell(column * cell_, row * cell_, cell_, cell_);
      const QRect part = cell.intersected(target);
      QImage& own = ownPicture(row * columns_ + column);
      const auto bytes = static_cast<std::size_t>(part.width()) * 4;
      for (int at = part.top(); at <= part.bottom(); ++at) {
        const uchar* from =
            source.constScanLine(at - y) + static_cast<std::ptrdiff_t>(part.left() - x) * 4;
        uchar* to = own.scanLine(at - cell.top()) +
                    static_cast<std::ptrdiff_t>(part.left() - cell.left()) * 4;
        std::memcpy(to, from, bytes);
      }
    }
  }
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

QImage FieldView::picture() const {
  QImage whole(side_, side_, QImage::Format_RGB32);
  whole.fill(Qt::black);
  for (int index = 0; index < columns_ * columns_; ++index) {
    const QImage cell = cellPicture(index);
    const int left = (index % columns_) * cell_;
    const int top = (index / columns_) * cell_;
    for (int row = 0; row < cell_; ++row) {
      std::memcpy(whole.scanLine(top + row) + static_cast<std::ptrdiff_t>(left) * 4,
                  cell.constScanLine(row), static_cast<std::size_t>(cell_) * 4);
    }
  }
  return whole;
}

const QImage& FieldView::zoomedPicture(int index) {
  const std::uint16_t shown = cellEntry_[static_cast<std::size_t>(index)];
  const int side = cell_ * zoom_;
  if (shown < entries_.size()) {
    const auto bytes = static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4;
    QImage& zoomed = entries_[shown].zoomed;
    // A few large cells full screen make large zoomed tiles: they are kept
    // up to a bound, then made again as they are wanted.
    if (zoomedFor_ != zoom_ || (zoomed.isNull() && zoomedBytes_ + bytes > MaxZoomedBytes)) {
      for (Entry& entry : entries_) {
        entry.zoomed = QImage();
      }
      zoomedFor_ = zoom_;
      zoomedBytes_ = 0;
    }
    if (zoomed.isNull()) {
      zoomedBytes_ += bytes;
      zoomed =
          entries_[shown].tile.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return zoomed;
  }
  // Rare: the rules never draw part of a cell.
  zoomedOwn_ = cellPicture(index).scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return zoomedOwn_;
}

void FieldView::markCell(int index) {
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
  if (columns_ == 0) {
    QPainter(this).fillRect(rect(), Qt::black);
    return;
  }
  QPainter painter(this);
  const double ratio = this->ratio();
  // Drawn in device pixels, each picture pixel a square of zoom_ of them:
  // a logical rectangle would put the cell edges on fractions of a device
  // pixel at a ratio of 1.25 or 1.5, and cells would come out of two sizes.
  // Every cell is its tile zoomed once, copied unscaled.
  const bool plain = zoom_ == 1 && ratio == 1.0;
  if (!plain) {
    painter.scale(1.0 / ratio, 1.0 / ratio);
  }
  const int shownCell = cell_ * zoom_;
  const QRect cells(0, 0, columns_, columns_);
  for (const QRect& rect : event->region()) {
    // The cells under the logical rectangle, whole.
    const auto low = [&](int at) { return static_cast<int>(std::floor(at * ratio)) / shownCell; };
    const auto high = [&](int at) {
      return (static_cast<int>(std::ceil(at * ratio)) - 1) / shownCell;
    };
    const QRect under = QRect(QPoint(low(rect.left()), low(rect.top())),
                              QPoint(high(rect.right() + 1), high(rect.bottom() + 1)))
                            .intersected(cells);
    for (int row = under.top(); row <= under.bottom(); ++row) {
      for (int column = under.left(); column <= under.right(); ++column) {
        const int index = row * columns_ + column;
        const QPoint at(column * shownCell, row * shownCell);
        if (cellEntry_[static_cast<std::size_t>(index)] == Black) {
          painter.fillRect(QRect(at, QSize(shownCell, shownCell)), Qt::black);
        } else if (plain) {
          const std::uint16_t shown = cellEntry_[static_cast<std::size_t>(index)];
          painter.drawImage(at, shown < entries_.size() ? entries_[shown].tile
                                                        : ownPictures_.at(index));
        } else {
          painter.drawImage(at, zoomedPicture(index));
        }
      }
    }
  }
  if (plain) {
    return;
  }
  // The last logical pixel may reach past the picture: black there, as the
  // picture starts.
  const int shown = side_ * zoom_;
  const int beyond = static_cast<int>(std::ceil(std::max(width(), height()) * ratio)) + 1;
  painter.fillRect(QRect(shown, 0, beyond, beyond), Qt::black);
  painter.fillRect(QRect(0, shown, beyond, beyond), Qt::black);
}

} // namespace zarn
