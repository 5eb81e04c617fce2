#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <array>

#include "board/BoardGeometry.h"

namespace zarn {

// The 31 tile images of the board, cut once per build from a tile sheet and
// scaled to the on-screen cell size, so that play only ever copies them.
class TileSet {
public:
  // What a tile shows when there is nothing to show: every tile after a
  // failed load, and every pixel whose source lies beyond a too-small sheet.
  static constexpr QRgb BlankPixel = 0xff000000;

  TileSet() = default;

  // Loads the BMP sheet `fileName` and cuts sheet cells 0..30 into their
  // slots, each `initialCell` square scaled to `realCell` square without
  // smoothing. On failure returns false with `error` naming the file and the
  // reason; all 31 tiles are then blank (`BlankPixel`), `realCell` square, or
  // empty images when `realCell` itself is out of range.
  [[nodiscard]] bool load(const QString& fileName, int initialCell, int realCell, QString& error);

  // Slot 0..30; any other slot gives an empty image.
  const QImage& tile(int slot) const {
    return slot >= 0 && slot < TileCount ? tiles_[static_cast<std::size_t>(slot)] : none_;
  }

  // Side of every tile in pixels (0 before the first load or when the
  // requested size was refused).
  int cellSide() const { return cellSide_; }

private:
  void blank(int realCell);

  std::array<QImage, TileCount> tiles_;
  QImage none_;
  int cellSide_ = 0;
};

} // namespace zarn
