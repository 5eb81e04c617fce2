#pragma once

#include <array>

#include "board/BoardLimits.h"

namespace zarn {

// Every picture on the board comes from one of these slots.
inline constexpr int TileCount = 31;

// The side panel is always this wide, whatever the field size.
inline constexpr int SidePanelWidth = 98;

// A rectangle in pixels: left and top inclusive, width and height.
struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The slot that sheet cell `cell` is cut into, or -1 outside 0..30. The sheet
// order is the artists' order; the slot order is the engine's, which keeps
// heads, straight pieces, tails and corners in runs that a shape code indexes.
int sheetCellToSlot(int cell);

// Where sheet cell `cell` lies in the sheet: one row of square cells with a
// one-pixel gap column after each.
PixelRect sheetCellRect(int cell, int initialCell);

// The narrowest sheet that holds all 31 cells (the last one has no gap after it).
int sheetMinWidth(int initialCell);

// Side of the square field image; 0 for a non-positive factor, saturating
// instead of overflowing for absurd settings.
int polePixels(int fieldSize, int realCell);

// Top of a picture of `realCell` height centred on a label.
int centredPictureTop(int labelTop, int labelHeight, int realCell);

// The legend keeps its bottom edge 10 pixels above the client area's bottom.
int panelHelpTop(int clientHeight, int panelHelpHeight);

// The animation hangs 8 pixels below the length frame.
int animTop(int bevelTop, int bevelHeight);

// The fixed parts of the side panel that its height depends on; the defaults
// are the game's own layout.
struct SidePanelFrame {
  int bevel4Top = 120;
  int bevel4Height = 22;
  int animHeight = 153;
  int panelHelpHeight = 121;
};

// The least client height at which neither the legend (bottom-anchored) runs
// up into the length frame nor the animation is cut off at the bottom.
int sidePanelMinHeight(const SidePanelFrame& frame);

// Client area of the main window (menu bar not included): the field at the
// top left, the side panel to its right, tall enough for both.
PixelSize clientSize(int polePixels, const SidePanelFrame& frame);

// Where a window of `frame` size goes on a screen whose free area is
// `available`: centred when it fits, else with its top-left corner on the
// screen, so the field's top-left and the menu can always be reached.
PixelRect windowPlacement(const PixelRect& available, PixelSize frame);

// Whether a window of `frame` size fits into `available` whole.
bool windowFits(const PixelRect& available, PixelSize frame);

// How big the field is shown. A zoom is a whole number of device pixels for
// each pixel of a tile, so every cell is the same whole number of device
// pixels and no sprite is stretched unevenly, whatever the scale factor.

// No screen needs more: a tile of one pixel at 64 fills 64 device pixels.
inline constexpr int MaxZoom = 64;

// The zoom at the window's own size: the whole number nearest the device
// pixel ratio, at least 1.
int normalZoom(double devicePixelRatio);

// The side, in logical pixels, of a field `side` tile pixels square shown at
// `zoom` on a screen of the given ratio: whole logical pixels, rounded up.
int shownSide(int side, int zoom, double devicePixelRatio);

// The largest zoom at which the field still fits within `room` (logical
// pixels) beside a side panel `panelWidth` wide; 1 when not even that fits.
int largestZoom(int side, PixelSize room, int panelWidth, double devicePixelRatio);

// Where the field (`fieldSide` logical pixels square) and the side panel go
// in a client area: the two side by side, the panel on the right and at
// least `panelMinHeight` high, as one block centred in the area, the field at
// the block's top. At the window's own size the block is the whole area and
// the field lies at its top left.
struct BoardPlacement {
  PixelRect field;
  PixelRect panel;
  friend bool operator==(const BoardPlacement&, const BoardPlacement&) = default;
};
BoardPlacement placeBoard(PixelSize client, int fieldSide, int panelMinHeight);

// Position and height of a label as laid out with its font.
struct LabelBox {
  int top = 0;
  int height = 0;
};

// The labels the side-panel pictures are centred on. The defaults are the
// layout's places and heights; the window passes what its fonts really give.
struct SidePanelLabels {
  LabelBox lHead{39, 22};
  LabelBox lLong{63, 22};
  // Label1..Label6 inside the legend panel.
  std::array<LabelBox, 6> legend{{{7, 19}, {25, 19}, {43, 19}, {61, 19}, {79, 19}, {95, 19}}};
};

enum class PanelPicture { IHeadU, ILong, Image1, Image2, Image3, Image4, Image5, Image6 };

inline constexpr int PanelPictureCount = 8;

// One side-panel picture: its box in its parent (IHeadU and ILong in the side
// panel, Image1..Image6 in the legend) and the tiles it shows, the first at
// x 0, the second (if not -1) at x `realCell`.
struct PanelPictureLayout {
  PanelPicture picture = PanelPicture::IHeadU;
  PixelRect box;
  int slot = 0;
  int secondSlot = -1;
};

// The lives and eaten pictures are centred with Label1's height, not with
// their own labels' taller one, which keeps them level with the legend's
// pictures of the same size.
std::array<PanelPictureLayout, PanelPictureCount> sidePanelPictures(const SidePanelLabels& labels,
                                                                    int realCell);

} // namespace zarn
