/*
 * Computes where tiles, board, side panel, pictures and window go, as arithmetic without any
 * state: each result depends only on the arguments and constants. Sums and products that could
 * outgrow an int are formed in 64 bits and cut back by saturate(). The zoom functions rest on
 * shownSide(), which turns device pixels into the logical pixels that windows are measured in.
 */
#include "board/BoardGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zarn {

namespace {

// Sheet cell i goes to slot SheetSlots[i].
constexpr std::array<int, TileCount> SheetSlots = {
    0,  1,  2,  3,  4,  6,  5,  7,                  // floor, edges, wall piece, corners
    24, 25, 26, 27, 28,                             // the five items
    8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, // heads, straight pieces, tails
    23, 22, 21, 20, // body corners: the sheet has them the other way round
    29, 30,         // exit gate halves
};

// Clips instead of wrapping round: 3000000000 becomes the largest int, so an oversized length
// stays large and positive.
int saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// A picture `cells` tiles wide, centred on a label top with the given height.
PixelRect pictureBox(int left, int labelTop, int labelHeight, int cells, int realCell) {
  return {left, centredPictureTop(labelTop, labelHeight, realCell), cells * realCell, realCell};
}

} // namespace

// Cell 5 goes to slot 6, cell 8 to slot 24 and cell 25 to slot 23; a cell outside the sheet gives
// -1.
int sheetCellToSlot(int cell) {
  if (cell < 0 || cell >= TileCount) {
    return -1;
  }
  return SheetSlots[static_cast<std::size_t>(cell)];
}

// The cells stand in one row with a single pixel between neighbours, so cell 2 of a sheet with
// 16-pixel cells starts at 2 * 17 = 34.
PixelRect sheetCellRect(int cell, int initialCell) {
  return {saturate(std::int64_t{cell} * (std::int64_t{initialCell} + 1)), 0, initialCell,
          initialCell};
}

// There is one gap fewer than there are cells, as none follows the last.
int sheetMinWidth(int initialCell) {
  return saturate(std::int64_t{TileCount} * initialCell + (TileCount - 1));
}

int polePixels(int fieldSize, int realCell) {
  if (fieldSize < 1 || realCell < 1) {
    return 0;
  }
  return saturate(std::int64_t{fieldSize} * realCell);
}

// Each half is rounded down on its own: a label at 39, 22 high, with a 17-pixel tile gives 39 + 11
// - 8 = 42. A tile taller than the label starts above it.
int centredPictureTop(int labelTop, int labelHeight, int realCell) {
  return labelTop + labelHeight / 2 - realCell / 2;
}

int panelHelpTop(int clientHeight, int panelHelpHeight) {
  return clientHeight - 10 - panelHelpHeight;
}

int animTop(int bevelTop, int bevelHeight) {
  return bevelTop + bevelHeight + 8;
}

// Legend and animation use the same room below the bevel, so the taller stack counts, not their
// sum. With a bevel at 120, 22 high, a legend of 121 and an animation of 153, it is the larger of
// 273 and 303.
int sidePanelMinHeight(const SidePanelFrame& frame) {
  const int bevelBottom = frame.bevel4Top + frame.bevel4Height;
  const int legendStack = bevelBottom + frame.panelHelpHeight + 10;
  const int animBottom = animTop(frame.bevel4Top, frame.bevel4Height) + frame.animHeight;
  return std::max(legendStack, animBottom);
}

PixelRect windowPlacement(const PixelRect& available, PixelSize frame) {
  const auto place = [](int start, int room, int size) {
    // Each axis is settled alone: 600 in a room of 1000 starts 200 in, while a frame that is too
    // large starts at the room's edge and runs over the far side.
    return size <= room ? start + (room - size) / 2 : start;
  };
  return {place(available.left, available.width, frame.width),
          place(available.top, available.height, frame.height), frame.width, frame.height};
}

bool windowFits(const PixelRect& available, PixelSize frame) {
  return frame.width <= available.width && frame.height <= available.height;
}

PixelSize clientSize(int polePixelsSide, const SidePanelFrame& frame) {
  return {saturate(std::int64_t{polePixelsSide} + SidePanelWidth),
          std::max(polePixelsSide, sidePanelMinHeight(frame))};
}

int normalZoom(double devicePixelRatio) {
  // Written as a negation so that NaN, which fails every comparison, also gives 1.
  if (!(devicePixelRatio >= 1.0)) {
    return 1;
  }
  return static_cast<int>(std::clamp(std::lround(devicePixelRatio), 1L, long{MaxZoom}));
}

int shownSide(int side, int zoom, double devicePixelRatio) {
  if (side <= 0 || zoom <= 0) {
    return 0;
  }
  // A ratio of zero, a negative one or NaN counts as 1, which keeps the division below defined.
  const double ratio = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
  // A hair below the exact quotient still counts as it: 270 x 5 / 1.25 is
  // 1080, not 1081, whatever the rounding of the ratio.
  const double logical = static_cast<double>(side) * zoom / ratio;
  return saturate(static_cast<std::int64_t>(std::ceil(logical - 1e-6)));
}

// The answer is 1 even when that does not fit. The search may stop at the first zoom that fails,
// because the shown side never shrinks as the zoom grows. The panel's width is added unscaled.
int largestZoom(int side, PixelSize room, int panelWidth, double devicePixelRatio) {
  const auto fits = [&](int zoom) {
    const int shown = shownSide(side, zoom, devicePixelRatio);
    return shown <= room.height && std::int64_t{shown} + panelWidth <= room.width;
  };
  if (side <= 0 || !fits(1)) {
    return 1;
  }
  int zoom = 1;
  while (zoom < MaxZoom && fits(zoom + 1)) {
    ++zoom;
  }
  return zoom;
}

BoardPlacement placeBoard(PixelSize client, int fieldSide, int panelMinHeight) {
  const int width = saturate(std::int64_t{fieldSide} + SidePanelWidth);
  const int height = std::max(fieldSide, panelMinHeight);
  // A client area smaller than the contents gives 0 rather than a negative offset, so the board's
  // top-left corner stays in view.
  const int left = std::max(0, (client.width - width) / 2);
  const int top = std::max(0, (client.height - height) / 2);
  return {{left, top, fieldSide, fieldSide},
          {saturate(std::int64_t{left} + fieldSide), top, SidePanelWidth, height}};
}

std::array<PanelPictureLayout, PanelPictureCount> sidePanelPictures(const SidePanelLabels& labels,
                                                                    int realCell) {
  constexpr int CounterLeft = 22;
  constexpr int LegendLeft = 8;
  // Both counter pictures are centred with the height of the first legend label, not with that of
  // their own labels.
  const int label1Height = labels.legend[0].height;
  const auto legendBox = [&](std::size_t i, int cells) {
    return pictureBox(LegendLeft, labels.legend[i].top, labels.legend[i].height, cells, realCell);
  };
  // After each box come the tile's slot and a second slot, -1 for none. ILong and Image1 show the
  // same tile, and only Image6 joins two, 29 and 30, in a box two cells wide.
  return {{
      {PanelPicture::IHeadU, pictureBox(CounterLeft, labels.lHead.top, label1Height, 1, realCell),
       8, -1},
      {PanelPicture::ILong, pictureBox(CounterLeft, labels.lLong.top, label1Height, 1, realCell),
       24, -1},
      {PanelPicture::Image1, legendBox(0, 1), 24, -1},
      {PanelPicture::Image2, legendBox(1, 1), 26, -1},
      {PanelPicture::Image3, legendBox(2, 1), 25, -1},
      {PanelPicture::Image4, legendBox(3, 1), 28, -1},
      {PanelPicture::Image5, legendBox(4, 1), 27, -1},
      {PanelPicture::Image6, legendBox(5, 2), 29, 30},
  }};
}

} // namespace zarn
