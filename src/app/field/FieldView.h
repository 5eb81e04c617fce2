#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zarn {

// ImagePole: the field's picture. It keeps what was drawn into it between
// ticks, at one pixel per tile pixel, and shows it at a zoom: a whole number
// of device pixels for each of its pixels, so that every cell is the same
// number of device pixels at any scale factor and no sprite is stretched
// unevenly. Each tick the rules draw the whole snake again, though only a few
// cells change: the view remembers which tile every cell shows, so drawing
// the same tile again costs neither a copy nor a repaint, and the screen
// repaints only the cells whose picture changed.
class FieldView : public QWidget {
  Q_OBJECT
public:
  explicit FieldView(QWidget* parent = nullptr);

  // A new, black picture of `side` pixels square, cut into cells of `cell`
  // pixels (0: no cells; every draw then copies and repaints), shown at the
  // zoom of the window's own size; the widget takes its size. The same size
  // and cells again keep the picture as it is: a board's drawing covers
  // every cell, and then copies only what differs.
  void resizeField(int side, int cell = 0);
  // Device pixels per pixel of the picture (at least 1); the widget takes
  // the size it then needs, in whole logical pixels.
  void setZoom(int zoom);
  int zoom() const { return zoom_; }
  // The zoom at the window's own size on the widget's screen.
  int normalZoom() const;
  // The widget's side at `zoom`.
  int shownSide(int zoom) const;
  // An opaque, unscaled copy of `tile` with its top-left corner at (x, y),
  // clipped to the picture.
  void drawTile(const QImage& tile, int x, int y);
  // The same for the tile of slot `slot` (0..254) of the board's tile set:
  // the cell remembers the slot, a byte, so the common draw of a long snake
  // stays in the cache. Slots stand for the same pictures until the next
  // resizeField, which every new board calls.
  void drawTile(int slot, const QImage& tile, int x, int y) {
    // The common case of every tick, kept inline: the cell shows it already.
    if (x >= 0 && y >= 0 && x < side_ && y < side_ && cell_ > 0) {
      const int column = cellAt_[static_cast<std::size_t>(x)];
      const int row = cellAt_[static_cast<std::size_t>(y)];
      if (column >= 0 && row >= 0 && slot < NoSlot &&
          shownSlot_[static_cast<std::size_t>(row * columns_ + column)] == slot) {
        return;
      }
    }
    drawNewTile(slot, tile, x, y);
  }
  // Shows what has changed: later from the event loop, or at once (`now`),
  // before something blocks the thread for a while.
  void flush(bool now = false);

  const QImage& picture() const { return image_; }
  // Black again, every cell unknown: for a board that cannot be drawn.
  void clearField();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // What a cell shows: the cache key of the tile image last copied whole onto
  // it. Qt gives every distinct image content its own key, so a reloaded
  // tile set never matches what the cells show of the old one.
  static constexpr std::int64_t Unknown = -1;

  void drawNewTile(int slot, const QImage& tile, int x, int y);
  void copyTile(const QImage& tile, const QRect& target, int x, int y);
  void forgetCells(const QRect& area);
  void markCell(int index);
  void queueFlush();
  std::vector<QRect> dirtyRects();
  double ratio() const;
  // The widget's area that shows `area` of the picture.
  QRect shownArea(const QRect& area) const;

  // The picture's pixels, kept from one board build to the next: a fresh
  // picture of a huge field costs the page faults of hundreds of megabytes,
  // and a recording may build one again and again. Given back once builds
  // have stopped for a while, when the field needs much less.
  // A picture that shares them lives on whoever else holds it, but the
  // next build reuses them only once no picture holds them any more.
  void trimPixels();
  std::shared_ptr<uchar[]> pixels_;
  std::size_t pixelBytes_ = 0;
  QTimer trim_;
  QImage image_;
  int side_ = 0;
  int cell_ = 0;
  int zoom_ = 1;
  // The column (or row) of the cell a pixel coordinate starts, -1 for one
  // inside a cell: no division on the way of every draw.
  std::vector<int> cellAt_;
  int columns_ = 0;
  std::vector<std::int64_t> shown_;
  // The slot a cell shows, NoSlot where unknown or drawn without one.
  static constexpr std::uint8_t NoSlot = 255;
  std::vector<std::uint8_t> shownSlot_;
  std::vector<bool> cellDirty_;
  std::vector<int> dirtyCells_;
  // Drawn areas that are not one whole cell.
  std::vector<QRect> dirtyAreas_;
  bool flushQueued_ = false;
  bool wholeDirty_ = false;
};

} // namespace zarn
