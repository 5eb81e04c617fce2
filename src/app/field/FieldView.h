#pragma once

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zarn {

// The field's picture. It keeps what was drawn into it between
// ticks and shows it at a zoom: a whole number of device pixels for each of
// its pixels, so that every cell is the same number of device pixels at any
// scale factor and no sprite is stretched unevenly.
//
// The picture is kept as the tile each cell shows, not as pixels: a field
// larger than the screen costs a byte or two a cell beside the window's own
// backing store, and each tile is zoomed once per zoom, so a zoomed frame is
// a plain copy of the cells that changed. Each tick the rules draw the whole
// snake again, though only a few cells change: drawing the tile a cell shows
// already costs neither a copy nor a repaint. A draw that does not cover one
// cell exactly gives the cells it touches pictures of their own.
class FieldView : public QWidget {
  Q_OBJECT
public:
  explicit FieldView(QWidget* parent = nullptr);

  // A new, black picture of `side` pixels square, cut into cells of `cell`
  // pixels (0: one cell, the whole picture), shown at the zoom of the
  // window's own size; the widget takes its size.
  void resizeField(int side, int cell = 0);
  // The picture's side in pixels.
  int side() const { return side_; }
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
  void drawTile(const QImage& tile, int x, int y) { place(NoSlot, tile, x, y); }
  // The same for the tile of slot `slot` (0..254) of the board's tile set:
  // the common draw of a long snake is then one compare. Slots stand for the
  // same pictures until the next resizeField, which every new board calls.
  void drawTile(int slot, const QImage& tile, int x, int y) {
    // The common case of every tick, kept inline: the cell shows it already.
    if (x >= 0 && y >= 0 && x < side_ && y < side_ && slot >= 0 && slot < NoSlot) {
      const int column = cellAt_[static_cast<std::size_t>(x)];
      const int row = cellAt_[static_cast<std::size_t>(y)];
      const std::uint16_t entry = slotEntry_[static_cast<std::size_t>(slot)];
      if (column >= 0 && row >= 0 && entry != NoEntry &&
          cellEntry_[static_cast<std::size_t>(row * columns_ + column)] == entry) {
        return;
      }
    }
    place(slot, tile, x, y);
  }
  // Shows what has changed: later from the event loop, or at once (`now`),
  // before something blocks the thread for a while.
  void flush(bool now = false);

  // The whole picture at one pixel per pixel, made on demand: for checks and
  // tests, never for showing.
  QImage picture() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  static constexpr int NoSlot = 255;
  // Cell contents beside the tile entries: nothing drawn yet, or a picture
  // of the cell's own.
  static constexpr std::uint16_t NoEntry = 0xffff;
  static constexpr std::uint16_t Black = 0xfffe;
  static constexpr std::uint16_t OwnPicture = 0xfffd;
  static constexpr std::size_t MaxEntries = 4096;

  // A distinct tile image, by Qt's key for its content, and the same zoomed.
  struct Entry {
    QImage tile;
    std::int64_t key = 0;
    QImage zoomed;
  };

  void place(int slot, const QImage& tile, int x, int y);
  std::uint16_t entryFor(int slot, const QImage& tile);
  void drawPart(const QImage& tile, int x, int y);
  QImage& ownPicture(int index);
  QImage cellPicture(int index) const;
  const QImage& zoomedPicture(int index);
  void markCell(int index);
  void queueFlush();
  std::vector<QRect> dirtyRects();
  double ratio() const;
  // The widget's area that shows `area` of the picture.
  QRect shownArea(const QRect& area) const;

  int side_ = 0;
  int cell_ = 0;
  int zoom_ = 1;
  // The zoom the entries' zoomed tiles were made for.
  int zoomedFor_ = 0;
  static constexpr std::size_t MaxZoomedBytes = 64 << 20;
  std::size_t zoomedBytes_ = 0;
  // The column (or row) of the cell a pixel coordinate starts, -1 for one
  // inside a cell: no division on the way of every draw.
  std::vector<int> cellAt_;
  int columns_ = 0;
  // What each cell shows: an index into entries_, or Black or OwnPicture.
  std::vector<std::uint16_t> cellEntry_;
  std::vector<Entry> entries_;
  std::unordered_map<std::int64_t, std::uint16_t> entryOfKey_;
  std::array<std::uint16_t, NoSlot> slotEntry_{};
  // The pictures of cells that a draw covered only in part.
  std::unordered_map<int, QImage> ownPictures_;
  QImage zoomedOwn_;
  std::vector<bool> cellDirty_;
  std::vector<int> dirtyCells_;
  // Drawn areas that are not one whole cell.
  std::vector<QRect> dirtyAreas_;
  bool flushQueued_ = false;
};

} // namespace zarn
