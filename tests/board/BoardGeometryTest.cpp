#include "board/BoardGeometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace zarn {
namespace {

TEST(SheetCellToSlot, FollowsTheAssignmentTable) {
  // Sheet cell i goes to Expected[i].
  const int expected[TileCount] = {0,  1,  2,  3,  4,  6,  5,  7,  24, 25, 26, 27, 28, 8,  9, 10,
                                   11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 22, 21, 20, 29, 30};
  std::set<int> slots;
  for (int cell = 0; cell < TileCount; ++cell) {
    EXPECT_EQ(sheetCellToSlot(cell), expected[cell]) << "sheet cell " << cell;
    slots.insert(sheetCellToSlot(cell));
  }
  EXPECT_EQ(slots.size(), std::size_t{TileCount}) << "every slot is filled exactly once";
  EXPECT_EQ(sheetCellToSlot(-1), -1);
  EXPECT_EQ(sheetCellToSlot(TileCount), -1);
}

TEST(SheetCellRect, CellsAreSeparatedByOneGapColumn) {
  struct Case {
    int cell;
    int initialCell;
    PixelRect rect;
  };
  const Case cases[] = {
      {0, 9, {0, 0, 9, 9}},       {1, 9, {10, 0, 9, 9}}, {30, 9, {300, 0, 9, 9}},
      {30, 16, {510, 0, 16, 16}}, {5, 1, {10, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sheetCellRect(c.cell, c.initialCell), c.rect)
        << "cell " << c.cell << " of " << c.initialCell;
  }
  EXPECT_EQ(sheetMinWidth(9), 309);
  EXPECT_EQ(sheetMinWidth(1), 61);
}

TEST(BoardSize, FieldAndClientArea) {
  struct Case {
    int fieldSize;
    int realCell;
    int field;
    PixelSize client;
  };
  // The side panel wants 303 pixels with its own parts: the animation
  // (8 below the length frame at 120 + 22, 153 high) is its lowest part.
  const Case cases[] = {
      {30, 9, 270, {368, 303}},  {10, 20, 200, {298, 303}}, {40, 9, 360, {458, 360}},
      {100, 9, 900, {998, 900}}, {1, 9, 9, {107, 303}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(polePixels(c.fieldSize, c.realCell), c.field) << c.fieldSize << " x " << c.realCell;
    EXPECT_EQ(clientSize(c.field, SidePanelFrame{}), c.client)
        << c.fieldSize << " x " << c.realCell;
  }
  EXPECT_EQ(polePixels(0, 9), 0);
  EXPECT_EQ(polePixels(30, 0), 0);
  EXPECT_EQ(polePixels(1'000'000, 1'000'000), std::numeric_limits<int>::max());
}

TEST(SidePanelMinHeight, TheLegendStackCanBeTheLimit) {
  SidePanelFrame frame;
  frame.animHeight = 40;
  frame.panelHelpHeight = 200; // 142 + 200 + 10
  EXPECT_EQ(sidePanelMinHeight(frame), 352);
  EXPECT_EQ(panelHelpTop(352, 200), 142) << "the legend then sits right under the length frame";
}

TEST(SidePanelLayout, DesignPlaces) {
  EXPECT_EQ(panelHelpTop(363, 121), 232);
  EXPECT_EQ(animTop(120, 22), 150);
  EXPECT_EQ(centredPictureTop(39, 19, 9), 44);
}

TEST(SidePanelLayout, PicturesFollowTheCellSize) {
  struct Expect {
    PanelPicture picture;
    PixelRect at9;
    PixelRect at20;
    int slot;
    int secondSlot;
  };
  // Tops: label top + label height div 2 - cell div 2, where IHeadU and ILong
  // use Label1's height (19) although their own labels are 22 high.
  const Expect expected[PanelPictureCount] = {
      {PanelPicture::IHeadU, {22, 44, 9, 9}, {22, 38, 20, 20}, 8, -1},
      {PanelPicture::ILong, {22, 68, 9, 9}, {22, 62, 20, 20}, 24, -1},
      {PanelPicture::Image1, {8, 12, 9, 9}, {8, 6, 20, 20}, 24, -1},
      {PanelPicture::Image2, {8, 30, 9, 9}, {8, 24, 20, 20}, 26, -1},
      {PanelPicture::Image3, {8, 48, 9, 9}, {8, 42, 20, 20}, 25, -1},
      {PanelPicture::Image4, {8, 66, 9, 9}, {8, 60, 20, 20}, 28, -1},
      {PanelPicture::Image5, {8, 84, 9, 9}, {8, 78, 20, 20}, 27, -1},
      {PanelPicture::Image6, {8, 100, 18, 9}, {8, 94, 40, 20}, 29, 30},
  };
  const auto at9 = sidePanelPictures(SidePanelLabels{}, 9);
  const auto at20 = sidePanelPictures(SidePanelLabels{}, 20);
  for (std::size_t i = 0; i < PanelPictureCount; ++i) {
    SCOPED_TRACE(testing::Message() << "picture " << i);
    EXPECT_EQ(at9[i].picture, expected[i].picture);
    EXPECT_EQ(at9[i].box, expected[i].at9);
    EXPECT_EQ(at20[i].box, expected[i].at20);
    EXPECT_EQ(at9[i].slot, expected[i].slot);
    EXPECT_EQ(at9[i].secondSlot, expected[i].secondSlot);
  }
}

TEST(SidePanelLayout, RealLabelHeightsMoveThePictures) {
  SidePanelLabels labels;
  labels.legend[0].height = 25; // a taller font for Label1 moves IHeadU and ILong too
  labels.lHead.height = 40;     // while LHead's own height does not
  const auto pictures = sidePanelPictures(labels, 9);
  EXPECT_EQ(pictures[0].box.top, 39 + 12 - 4);
  EXPECT_EQ(pictures[1].box.top, 63 + 12 - 4);
  EXPECT_EQ(pictures[2].box.top, 7 + 12 - 4);
  EXPECT_EQ(pictures[3].box.top, 30) << "Label2 keeps its own height";
}

} // namespace
} // namespace zarn

namespace zarn {
namespace {

TEST(WindowPlacement, CentredWhenItFitsElseItsTopLeftOnTheScreen) {
  struct Case {
    PixelRect available;
    PixelSize frame;
    PixelRect placed;
    bool fits;
  };
  const Case cases[] = {
      {{0, 0, 1280, 1024}, {380, 340}, {450, 342, 380, 340}, true},
      {{0, 24, 1280, 1000}, {1280, 1000}, {0, 24, 1280, 1000}, true},
      // A 100-cell field at 9 pixels on a 1280 x 1024 screen.
      {{0, 0, 1280, 1024}, {1000, 1060}, {140, 0, 1000, 1060}, false},
      {{1280, 30, 1920, 1050}, {2800, 2900}, {1280, 30, 2800, 2900}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowPlacement(c.available, c.frame), c.placed);
    EXPECT_EQ(windowFits(c.available, c.frame), c.fits);
  }
}

TEST(FieldZoom, WholeDevicePixelsForEveryTilePixel) {
  struct Case {
    double ratio;
    int zoom;
    int shown; // logical side of the default 270-pixel field at that zoom
  };
  const Case cases[] = {
      {1.0, 1, 270}, {1.25, 1, 216}, {1.5, 2, 360}, {1.75, 2, 309}, {2.0, 2, 270}, {3.0, 3, 270},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normalZoom(c.ratio), c.zoom) << c.ratio;
    EXPECT_EQ(shownSide(270, c.zoom, c.ratio), c.shown) << c.ratio;
  }
  EXPECT_EQ(normalZoom(0.5), 1) << "never below one device pixel per tile pixel";
  EXPECT_EQ(normalZoom(0.0), 1);
  EXPECT_EQ(shownSide(270, 5, 1.25), 1080) << "an exact quotient is not rounded up";
  EXPECT_EQ(shownSide(0, 3, 1.0), 0);
}

TEST(FieldZoom, LargestThatFitsBesideThePanel) {
  struct Case {
    int side;
    PixelSize room;
    double ratio;
    int zoom;
  };
  const Case cases[] = {
      {270, {1280, 868}, 1.0, 3},  // 810 high; 4 would be 1080
      {270, {1280, 1080}, 1.0, 4}, // exactly as high as the room
      {270, {908, 1080}, 1.0, 3},  // 3 x 270 + 98 = 908 wide: the width decides
      {270, {907, 1080}, 1.0, 2},
      {270, {1280, 868}, 1.5, 4},  // 270 x 4 / 1.5 = 720 logical
      {270, {1280, 868}, 1.25, 4}, // 864
      {270, {300, 200}, 1.0, 1},   // even the smallest does not fit
      {9, {100000, 100000}, 1.0, MaxZoom},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(largestZoom(c.side, c.room, SidePanelWidth, c.ratio), c.zoom)
        << c.side << " in " << c.room.width << " x " << c.room.height << " at " << c.ratio;
  }
}

TEST(BoardPlacement, TopLeftAtItsOwnSizeCentredInALargerArea) {
  struct Case {
    PixelSize client;
    int field;
    BoardPlacement placed;
  };
  const Case cases[] = {
      // The window's own size: the field at the top left, the panel full height.
      {{368, 303}, 270, {{0, 0, 270, 270}, {270, 0, 98, 303}}},
      {{458, 360}, 360, {{0, 0, 360, 360}, {360, 0, 98, 360}}},
      // Maximized at zoom 3: the block of 908 x 810 in the middle.
      {{1280, 868}, 810, {{186, 29, 810, 810}, {996, 29, 98, 810}}},
      // A small field keeps the panel's own height; the field hangs at the top.
      {{1280, 868}, 200, {{491, 282, 200, 200}, {691, 282, 98, 303}}},
      // Too small an area: the block's top left stays in view.
      {{300, 200}, 270, {{0, 0, 270, 270}, {270, 0, 98, 303}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placeBoard(c.client, c.field, 303), c.placed)
        << c.field << " in " << c.client.width << " x " << c.client.height;
  }
}

} // namespace
} // namespace zarn
