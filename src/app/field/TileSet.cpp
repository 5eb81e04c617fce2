#include "app/field/TileSet.h"

#include <QFile>
#include <QImageReader>

#include <cstddef>
#include <cstdint>

namespace zarn {

namespace {

// Nearest-neighbour copy of one sheet cell into a `realCell` square: enlarging
// repeats each source pixel, shrinking keeps every n-th one. Source pixels
// outside the sheet read as blank, so a short or narrow sheet still gives
// whole tiles. Alpha in the sheet is dropped: tiles are drawn opaque.
QImage cutTile(const QImage& sheet, const PixelRect& source, int realCell) {
  QImage target(realCell, realCell, QImage::Format_RGB32);
  for (int y = 0; y < realCell; ++y) {
    const auto sy = static_cast<int>(std::int64_t{y} * source.height / realCell) + source.top;
    const bool rowInside = sy < sheet.height();
    const QRgb* from = rowInside ? reinterpret_cast<const QRgb*>(sheet.constScanLine(sy)) : nullptr;
    auto* to = reinterpret_cast<QRgb*>(target.scanLine(y));
    for (int x = 0; x < realCell; ++x) {
      const std::int64_t sx = std::int64_t{x} * source.width / realCell + source.left;
      const bool inside = rowInside && sx < sheet.width();
      to[x] = inside ? (from[sx] | TileSet::BlankPixel) : TileSet::BlankPixel;
    }
  }
  return target;
}

} // namespace

bool TileSet::load(const QString& fileName, int initialCell, int realCell, QString& error) {
  if (realCell < 1 || realCell > MaxCellSide) {
    blank(0);
    error = QStringLiteral("Cannot cut the tile sheet \"%1\": a cell of %2 pixels on screen is "
                           "outside 1..%3")
                .arg(fileName)
                .arg(realCell)
                .arg(MaxCellSide);
    return false;
  }
  blank(realCell);
  if (initialCell < 1 || initialCell > MaxCellSide) {
    error = QStringLiteral("Cannot cut the tile sheet \"%1\": a sheet cell of %2 pixels is "
                           "outside 1..%3")
                .arg(fileName)
                .arg(initialCell)
                .arg(MaxCellSide);
    return false;
  }

  const auto failed = [&](const QString& reason) {
    error = QStringLiteral("Cannot load the tile sheet \"%1\": %2").arg(fileName, reason);
    return false;
  };
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    return failed(file.errorString());
  }
  // Only ever a BMP: a file of another kind under a sheet's name is an error,
  // not a picture to guess at.
  QImageReader reader(&file, "bmp");
  reader.setAutoDetectImageFormat(false);
  QImage sheet = reader.read();
  if (sheet.isNull()) {
    return failed(reader.errorString());
  }
  sheet.convertTo(QImage::Format_ARGB32);

  for (int cell = 0; cell < TileCount; ++cell) {
    tiles_[static_cast<std::size_t>(sheetCellToSlot(cell))] =
        cutTile(sheet, sheetCellRect(cell, initialCell), realCell);
  }
  error.clear();
  return true;
}

void TileSet::blank(int realCell) {
  cellSide_ = realCell;
  for (QImage& tile : tiles_) {
    if (realCell < 1) {
      tile = QImage();
      continue;
    }
    tile = QImage(realCell, realCell, QImage::Format_RGB32);
    tile.fill(BlankPixel);
  }
}

} // namespace zarn
