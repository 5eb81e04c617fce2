/*
 * Turns the choices of a field setup dialog into settings and edits the table of tile sets behind
 * its list. The check, fieldSetupError(), and the step that stores the choice, ApplyFieldSetup(),
 * both go through chosenTileSet() and scaledCell(), so the cell size that was checked is the one
 * stored. List indexes count from 0 while tile set numbers count from 1, and the shared state is
 * the caller's Settings object.
 */
#include "settings/FieldSetup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "board/BoardGeometry.h"
#include "settings/Text.h"

namespace zarn {
namespace {

// The operands are small integers, so the quotient is exact wherever it is a
// half and the default rounding mode settles halves to even.
int roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
  return static_cast<int>(
      std::nearbyint(static_cast<double>(numerator) / static_cast<double>(denominator)));
}

TileSetEntry& tileSet(Settings& settings, int k) {
  // `k` is a tile set number from 1, so set 1 is element 0; there is no range check, and callers
  // must pass at least 1.
  return settings.TileSets[static_cast<std::size_t>(k - 1)];
}

const TileSetEntry& tileSet(const Settings& settings, int k) {
  return settings.TileSets[static_cast<std::size_t>(k - 1)];
}

} // namespace

int scalePercent(int realCell, int initialCell) {
  // The product is formed in 64 bits, and a cell size below 1 counts as 1 to keep the divisor
  // positive: 24 from 16 gives 2400 / 16 = 150.
  return roundedQuotient(std::int64_t{realCell} * 100, std::max(initialCell, 1));
}

int scaledCell(int percent, int initialCell) {
  return roundedQuotient(std::int64_t{percent} * initialCell, 100);
}

int chosenTileSet(const Settings& settings, int selectedIndex) {
  // A count of 0 or less is treated as 1, so the result is a usable set number even for an empty
  // table. With 3 sets, index 2 gives 3, while -1 and 3 both give 1.
  const int count = std::clamp(settings.TileSetCount, 1, MaxTileSets);
  return selectedIndex >= 0 && selectedIndex < count ? selectedIndex + 1 : 1;
}

std::optional<std::string> fieldSetupError(const Settings& settings,
                                           const FieldSetupChoice& choice) {
  const TileSetEntry& chosen = tileSet(settings, chosenTileSet(settings, choice.selectedIndex));
  const std::string percent = std::to_string(choice.scalePercent) + " %";
  const std::string sheetCell = std::to_string(chosen.Size);
  if (chosen.Size < 1 || chosen.Size > MaxCellSide) {
    return "The tile set \"" + chosen.Name + "\" has cells of " + sheetCell +
           " pixels; a tile sheet's cells may have 1 to " + std::to_string(MaxCellSide) + ".";
  }
  const int realCell = scaledCell(choice.scalePercent, chosen.Size);
  // Rounding can reach 0 with a positive scale: 3 % of 16 is 0.48 and gives 0, while 4 % is 0.64
  // and gives 1.
  if (realCell < 1) {
    return "A scale of " + percent + " of " + sheetCell +
           "-pixel cells gives cells of 0 pixels; the smallest is 1 pixel.";
  }
  if (realCell > MaxCellSide) {
    return "A scale of " + percent + " of " + sheetCell + "-pixel cells gives cells of " +
           std::to_string(realCell) + " pixels; the largest is " + std::to_string(MaxCellSide) +
           ".";
  }
  const std::string cells = std::to_string(choice.fieldSize);
  if (choice.fieldSize < MinFieldCells) {
    return "A field of " + cells + " x " + cells + " cells is too small; the smallest is " +
           std::to_string(MinFieldCells) + ".";
  }
  // Both factors have passed their lower limits here; the 64-bit product keeps a huge field size
  // from overflowing before it is compared.
  const std::int64_t pixels = std::int64_t{choice.fieldSize} * realCell;
  if (pixels > MaxFieldPixels) {
    return "A field of " + cells + " x " + cells + " cells at " + std::to_string(realCell) +
           " pixels would be " + std::to_string(pixels) + " pixels wide; the largest is " +
           std::to_string(MaxFieldPixels) + ".";
  }
  return std::nullopt;
}

void ApplyFieldSetup(Settings& settings, const FieldSetupChoice& choice) {
  settings.FieldSize = choice.fieldSize;
  settings.ActiveTileSet = chosenTileSet(settings, choice.selectedIndex);
  const TileSetEntry& chosen = tileSet(settings, settings.ActiveTileSet);
  // The scale always refers to the set being applied, not to the one before.
  settings.InitialCell = chosen.Size;
  // Needs InitialCell from the step above; computed earlier, it would scale the previous set's
  // cells.
  settings.RealCell = scaledCell(choice.scalePercent, settings.InitialCell);
  settings.TileFile = chosen.File;
}

bool DeleteTileSet(Settings& settings, int selectedIndex) {
  // Refusing a count above MaxTileSets keeps the read of entry j + 1 below within that limit.
  if (settings.TileSetCount <= 1 || settings.TileSetCount > MaxTileSets || selectedIndex < 0 ||
      selectedIndex >= settings.TileSetCount) {
    return false;
  }
  const int k = selectedIndex + 1;
  settings.ActiveTileSet = 1;
  settings.TileSetCount -= 1;
  // The count is already lowered, so j + 1 ends at the old last set. Deleting index 1 of 4 copies
  // set 3 to 2 and 4 to 3; deleting the last set copies nothing.
  for (int j = k; j <= settings.TileSetCount; ++j) {
    tileSet(settings, j) = tileSet(settings, j + 1);
  }
  return true;
}

std::optional<std::string> AppendTileSet(Settings& settings, std::string_view name,
                                         std::string file, int size) {
  if (settings.TileSetCount >= MaxTileSets) {
    return std::nullopt;
  }
  // A negative count is taken as 0, so the first set added gets number 1. The new count is also
  // the number of the entry filled in below.
  settings.TileSetCount = std::max(settings.TileSetCount, 0) + 1;
  TileSetEntry& added = tileSet(settings, settings.TileSetCount);
  added.Name = utf8Left(name, MaxTileSetName);
  added.File = std::move(file);
  // The same range the settings file allows, so the scale never divides by 0.
  added.Size = std::clamp(size, 1, MaxCellSide);
  return added.Name;
}

std::string tileSetTableFullMessage() {
  return "The list holds " + std::to_string(MaxTileSets) + " tile sets already; delete one first.";
}

} // namespace zarn
