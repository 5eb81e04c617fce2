#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/BoardLimits.h"
#include "settings/Settings.h"

namespace zarn {

// The scale shown for a cell of `realCell` screen pixels cut from a sheet with
// `initialCell`-pixel cells, in percent; halves go to the even neighbour.
int scalePercent(int realCell, int initialCell);

// The screen cell side that `percent` of `initialCell` gives; halves go to the
// even neighbour (50 % of 9 is 4, 150 % of 9 is 14).
int scaledCell(int percent, int initialCell);

// What the field setup dialog's controls hold when OK or Save is pressed.
struct FieldSetupChoice {
  int fieldSize = 30;
  int scalePercent = 100;
  int selectedIndex = 0; // list index, from 0; -1 when nothing is selected
};

// The tile set (1..TileSetCount) that `selectedIndex` stands for. Without a valid
// selection the first set is taken, so that OK and Save always apply a set
// the list offers.
int chosenTileSet(const Settings& settings, int selectedIndex);

// Why `choice` cannot be applied, or nothing when it can: a scale that leaves
// cells of 0 pixels, a cell or sheet cell larger than a tile may be, a field
// below MinFieldCells, or a field image wider than MaxFieldPixels. The text
// names the size.
std::optional<std::string> fieldSetupError(const Settings& settings,
                                           const FieldSetupChoice& choice);

// The common first step of OK and Save: the field size, the chosen tile set
// with its sheet file and cell size, and the screen cell at the chosen scale
// of that cell size. The caller checks `fieldSetupError` first.
void ApplyFieldSetup(Settings& settings, const FieldSetupChoice& choice);

// Deletes the tile set at list index `selectedIndex`: the sets below it move
// up one place, the entry at the old TileSetCount keeps its contents (it lies above
// TileSetCount then and is not offered, but Save still writes it), and ActiveTileSet
// becomes 1. The last remaining set is never deleted; false when nothing was
// deleted (one set left, or no valid selection).
bool DeleteTileSet(Settings& settings, int selectedIndex);

// Appends a tile set with the first 20 characters of `name`, `file` as it is
// and `size` (brought into the range a Size may have). Returns the name as
// stored, or nothing when the table already holds MaxTileSets sets.
std::optional<std::string> AppendTileSet(Settings& settings, std::string_view name,
                                         std::string file, int size);

// The message shown when Add finds the table full.
std::string tileSetTableFullMessage();

} // namespace zarn
