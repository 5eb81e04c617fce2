#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zarn {

// The one home of every limit on the board. The settings loader, the field
// setup dialog, the board build and the replay all keep to these, so a board
// that one of them lets through, the others can build.

// Field side in cells: what a setting or the replay may ask for.
inline constexpr int MaxFieldSize = 1000;
// The smallest field the field setup dialog offers.
inline constexpr int MinFieldCells = 10;
// Largest cell side, in pixels, of a tile sheet's cells or of a cell on
// screen. Both come from editable settings, so they bound what one build
// allocates (31 tiles and one sheet row).
inline constexpr int MaxCellSide = 512;
// The field image may not grow beyond this many pixels on a side: larger ones
// take more memory than a board is worth and no screen shows them.
inline constexpr int MaxFieldPixels = 10000;

// Why a board of `fieldSize` cells of `realCell` pixels, cut from a sheet
// with `initialCell`-pixel cells, cannot be built; nothing when it can. The
// text names the size.
std::optional<std::string> boardSizeError(std::int64_t fieldSize, std::int64_t realCell,
                                          std::int64_t initialCell);

} // namespace zarn
