/*
 * Checks how TileSet cuts a picture sheet into tiles by loading sheets whose every pixel is known.
 * makeSheet paints one flat colour per cell, a pattern in one of them and yellow elsewhere; save
 * writes the sheet to a temporary folder, load reads it at a chosen cell size, and the tests
 * compare pixels slot by slot. A tile read from the wrong cell shows that cell's colour, and one
 * read off by a column shows yellow. Failed loads are made after a good one, so tiles left from
 * before would be noticed.
 */
#include "app/field/TileSet.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarn {
namespace {

// Sheet cell i is filled with a colour of its own; gap columns and the rows
// below the cells are yellow, which no tile may ever show.
QRgb cellColour(int cell) {
  // Red runs from 4 for cell 0 to 244 for cell 30, so all 31 colours differ and fit in a byte.
  return qRgb(8 * cell + 4, 0x40, 0x80);
}
constexpr QRgb Gap = 0xffffff00;

// Sheet cell 13 (the upward head, slot 8) carries a pattern instead, so that
// scaling shows where every pixel went.
constexpr int PatternCell = 13;
constexpr int PatternSlot = 8;
QRgb patternPixel(int x, int y) {
  // At 9 pixels a side the channels reach 160, and neighbours differ by 20, which the shrinking
  // test relies on. From coordinate 13 on, 20 * 13 = 260 would no longer fit in a byte.
  return qRgb(20 * x, 20 * y, 200);
}

QImage makeSheet(int initialCell, int width, int height) {
  QImage sheet(width, height, QImage::Format_RGB32);
  sheet.fill(Gap);
  for (int cell = 0; cell < TileCount; ++cell) {
    for (int y = 0; y < initialCell && y < height; ++y) {
      for (int x = 0; x < initialCell; ++x) {
        // Cells are one gap column apart: at 9 pixels cell 19 starts at 19 * 10 = 190.
        const int sx = cell * (initialCell + 1) + x;
        if (sx < width) {
          sheet.setPixel(sx, y, cell == PatternCell ? patternPixel(x, y) : cellColour(cell));
        }
      }
    }
  }
  return sheet;
}

// The one colour a tile shows throughout, or 0 when it is not uniform.
QRgb uniformColour(const QImage& tile) {
  // Needs a non-empty tile. The 0 returned for mixed tiles has no alpha, so it cannot equal a cell
  // colour, which qRgb makes opaque.
  const QRgb first = tile.pixel(0, 0);
  for (int y = 0; y < tile.height(); ++y) {
    for (int x = 0; x < tile.width(); ++x) {
      if (tile.pixel(x, y) != first) {
        return 0;
      }
    }
  }
  return first;
}

// Searches the inverse of sheetCellToSlot; -1 means no cell leads to the slot.
int cellOfSlot(int slot) {
  for (int cell = 0; cell < TileCount; ++cell) {
    if (sheetCellToSlot(cell) == slot) {
      return cell;
    }
  }
  return -1;
}

class TileSetTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // The format is given apart from the name, so a PNG can be stored under a .bmp name.
  QString save(const QImage& image, const char* name, const char* format = "BMP") {
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path, format));
    return path;
  }

  void expectAllBlank(int side) {
    for (int slot = 0; slot < TileCount; ++slot) {
      const QImage& tile = tiles.tile(slot);
      // Checked first, since uniformColour reads pixel 0,0; the ASSERT leaves only this helper,
      // not the calling test.
      ASSERT_EQ(tile.size(), QSize(side, side)) << "slot " << slot;
      EXPECT_EQ(uniformColour(tile), TileSet::BlankPixel) << "slot " << slot;
    }
  }

  QTemporaryDir dir;
  TileSet tiles;
  QString error;
};

TEST_F(TileSetTest, EqualSizeCopiesEveryCellIntoItsSlot) {
  // Taller than a cell row: the rows below are never read either.
  const QString path = save(makeSheet(9, sheetMinWidth(9), 12), "zarn9.bmp");
  ASSERT_TRUE(tiles.load(path, 9, 9, error)) << error.toStdString();
  EXPECT_TRUE(error.isEmpty());
  EXPECT_EQ(tiles.cellSide(), 9);

  for (int slot = 0; slot < TileCount; ++slot) {
    const QImage& tile = tiles.tile(slot);
    ASSERT_EQ(tile.size(), QSize(9, 9)) << "slot " << slot;
    if (slot == PatternSlot) {
      continue;
    }
    // The expected cell comes from sheetCellToSlot itself, so a wrong table could go unnoticed
    // here; the pairs written out below do not depend on it.
    EXPECT_EQ(uniformColour(tile), cellColour(cellOfSlot(slot))) << "slot " << slot;
  }
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(tiles.tile(PatternSlot).pixel(x, y), patternPixel(x, y)) << x << "," << y;
    }
  }
  // The crosswise and reversed parts of the assignment, spelled out.
  EXPECT_EQ(uniformColour(tiles.tile(6)), cellColour(5));
  EXPECT_EQ(uniformColour(tiles.tile(5)), cellColour(6));
  EXPECT_EQ(uniformColour(tiles.tile(23)), cellColour(25));
  EXPECT_EQ(uniformColour(tiles.tile(20)), cellColour(28));
  EXPECT_EQ(uniformColour(tiles.tile(24)), cellColour(8));
  EXPECT_TRUE(tiles.tile(31).isNull());
  EXPECT_TRUE(tiles.tile(-1).isNull());
}

TEST_F(TileSetTest, DoublingTurnsEachPixelIntoABlock) {
  const QString path = save(makeSheet(9, sheetMinWidth(9), 9), "zarn9.bmp");
  ASSERT_TRUE(tiles.load(path, 9, 18, error)) << error.toStdString();
  const QImage& head = tiles.tile(PatternSlot);
  ASSERT_EQ(head.size(), QSize(18, 18));
  for (int y = 0; y < 18; ++y) {
    for (int x = 0; x < 18; ++x) {
      EXPECT_EQ(head.pixel(x, y), patternPixel(x / 2, y / 2)) << x << "," << y;
    }
  }
  EXPECT_EQ(uniformColour(tiles.tile(30)), cellColour(30)) << "no gap column leaks in";
}

TEST_F(TileSetTest, ShrinkingPicksSourcePixelsWithoutBlending) {
  const QString path = save(makeSheet(9, sheetMinWidth(9), 9), "zarn9.bmp");
  ASSERT_TRUE(tiles.load(path, 9, 4, error)) << error.toStdString();
  const QImage& head = tiles.tile(PatternSlot);
  ASSERT_EQ(head.size(), QSize(4, 4));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const QRgb p = head.pixel(x, y);
      // Which source pixel is picked stays open; it only has to be one of them. Mixing reds of 20
      // and 40 equally would give 30, no multiple of 20, and mixing in a yellow gap pixel would
      // pull blue below 200.
      EXPECT_TRUE(qBlue(p) == 200 && qRed(p) % 20 == 0 && qGreen(p) % 20 == 0 && qRed(p) <= 160 &&
                  qGreen(p) <= 160)
          << "blended pixel at " << x << "," << y;
    }
  }
  EXPECT_EQ(uniformColour(tiles.tile(0)), cellColour(0));
}

TEST_F(TileSetTest, PixelsBeyondATooSmallSheetAreBlank) {
  // 195 x 5: sheet cell 19 (columns 190..198) is cut off at column 195 and
  // row 5; cells from 20 on lie wholly outside.
  const QString path = save(makeSheet(9, 195, 5), "small.bmp");
  // A sheet too small for its cells still counts as loaded.
  ASSERT_TRUE(tiles.load(path, 9, 9, error)) << error.toStdString();
  const QImage& cut = tiles.tile(sheetCellToSlot(19));
  // 195 - 190 leaves columns 0 to 4 of the cell, and rows 0 to 4 exist, so 4,4 is the last pixel
  // with a picture.
  EXPECT_EQ(cut.pixel(0, 0), cellColour(19));
  EXPECT_EQ(cut.pixel(4, 4), cellColour(19));
  EXPECT_EQ(cut.pixel(5, 0), TileSet::BlankPixel);
  EXPECT_EQ(cut.pixel(0, 5), TileSet::BlankPixel);
  EXPECT_EQ(uniformColour(tiles.tile(sheetCellToSlot(25))), TileSet::BlankPixel);
  EXPECT_EQ(uniformColour(tiles.tile(29)), TileSet::BlankPixel);
}

TEST_F(TileSetTest, UnreadableSheetsNameTheFileAndLeaveBlankTiles) {
  const QString good = save(makeSheet(9, sheetMinWidth(9), 9), "zarn9.bmp");
  const QString png = save(makeSheet(9, sheetMinWidth(9), 9), "disguised.bmp", "PNG");
  const QString garbage = dir.filePath(QStringLiteral("garbage.bmp"));
  {
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM not really a bitmap");
  }
  const QString missing = dir.filePath(QStringLiteral("missing.bmp"));

  for (const QString& path : {missing, png, garbage}) {
    SCOPED_TRACE(path.toStdString());
    // Loaded fine first, so a stale picture would show.
    ASSERT_TRUE(tiles.load(good, 9, 9, error));
    EXPECT_FALSE(tiles.load(path, 9, 9, error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    expectAllBlank(9);
  }
}

TEST_F(TileSetTest, CellSizesOutOfRangeAreRefused) {
  const QString good = save(makeSheet(9, sheetMinWidth(9), 9), "zarn9.bmp");
  struct Case {
    int initialCell;
    int realCell;
    int blankSide; // 0: tiles are empty images
  };
  // A bad source size still leaves blank tiles of the wanted size; a bad target size leaves
  // nothing to size them by, so they are null and cellSide is 0.
  const Case cases[] = {{0, 9, 9}, {-3, 9, 9}, {MaxCellSide + 1, 9, 9},
                        {9, 0, 0}, {9, -1, 0}, {9, MaxCellSide + 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.initialCell << " -> " << c.realCell);
    ASSERT_TRUE(tiles.load(good, 9, 9, error));
    EXPECT_FALSE(tiles.load(good, c.initialCell, c.realCell, error));
    EXPECT_TRUE(error.contains(good)) << error.toStdString();
    EXPECT_EQ(tiles.cellSide(), c.blankSide);
    if (c.blankSide == 0) {
      for (int slot = 0; slot < TileCount; ++slot) {
        EXPECT_TRUE(tiles.tile(slot).isNull()) << "slot " << slot;
      }
    } else {
      expectAllBlank(c.blankSide);
    }
  }
}

} // namespace
} // namespace zarn
