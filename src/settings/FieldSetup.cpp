/*
 * Turns the choices of the field setup dialog into settings, and edits the table of tile sets
 * behind its list. List indexes count from 0 and set numbers from 1; chosenTileSet makes the step
 * between them for both the check and the apply, so the two always judge the same set. A caller
 * runs fieldSetupError first, then ApplyFieldSetup, which checks nothing itself. Everything works
 * on the Settings object passed in.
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

// `k` must lie in 1..MaxAliases: the array starts at 0, and a `k` of 0 would wrap to a huge index.
recPic& tileSet(Settings& settings, int k) {
  return settings.Aliases[static_cast<std::size_t>(k - 1)];
}

const recPic& tileSet(const Settings& settings, int k) {
  return settings.Aliases[static_cast<std::size_t>(k - 1)];
}

} // namespace

// Rounding to whole percents still finds the cell again at small sizes: 14 over 9 shows as 156 %,
// and 156 % of 9 is 14.04, so 14.
int scalePercent(int realCell, int initialCell) {
  return roundedQuotient(std::int64_t{realCell} * 100, std::max(initialCell, 1));
}

int scaledCell(int percent, int initialCell) {
  return roundedQuotient(std::int64_t{percent} * initialCell, 100);
}

int chosenTileSet(const Settings& settings, int selectedIndex) {
  // The clamp keeps the result inside the table even when AlCount is 0 or beyond MaxAliases.
  const int count = std::clamp(settings.AlCount, 1, MaxAliases);
  return selectedIndex >= 0 && selectedIndex < count ? selectedIndex + 1 : 1;
}

std::optional<std::string> fieldSetupError(const Settings& settings,
                                           const FieldSetupChoice& choice) {
  const recPic& chosen = tileSet(settings, chosenTileSet(settings, choice.selectedIndex));
  const std::string percent = std::to_string(choice.scalePercent) + " %";
  const std::string sheetCell = std::to_string(chosen.Size);
  if (chosen.Size < 1 || chosen.Size > MaxCellSide) {
    return "The tile set \"" + chosen.Name + "\" has cells of " + sheetCell +
           " pixels; a tile sheet's cells may have 1 to " + std::to_string(MaxCellSide) + ".";
  }
  // Small scales can round to nothing: 5 % of 9 is 0.45, which gives 0.
  const int realCell = scaledCell(choice.scalePercent, chosen.Size);
  if (realCell < 1) {
    return "A scale of " + percent + " of " + sheetCell +
           "-pixel cells gives cells of 0 pixels; the smallest is 1 pixel.";
  }
  if (realCell > MaxCellSide) {
    return "A scale of " + percent + " of " + sheetCell + "-pixel cells gives cells of " +
           std::to_string(realCell) + " pixels; the largest is " + std::to_string(MaxCellSide) +
           ".";
  }
  const std::string cells = std::to_string(choice.poleSquatre);
  if (choice.poleSquatre < MinFieldCells) {
    return "A field of " + cells + " x " + cells + " cells is too small; the smallest is " +
           std::to_string(MinFieldCells) + ".";
  }
  // The field size has no upper check of its own before this, so the product is taken in 64 bits.
  const std::int64_t pixels = std::int64_t{choice.poleSquatre} * realCell;
  if (pixels > MaxFieldPixels) {
    return "A field of " + cells + " x " + cells + " cells at " + std::to_string(realCell) +
           " pixels would be " + std::to_string(pixels) + " pixels wide; the largest is " +
           std::to_string(MaxFieldPixels) + ".";
  }
  return std::nullopt;
}

void ApplyFieldSetup(Settings& settings, const FieldSetupChoice& choice) {
  settings.PoleSquatre = choice.poleSquatre;
  // Set before the lines below, which look the set up by this number.
  settings.ActiveAl = chosenTileSet(settings, choice.selectedIndex);
  const recPic& chosen = tileSet(settings, settings.ActiveAl);
  // The scale always refers to the set being applied, not to the one before.
  settings.InitialCell = chosen.Size;
  settings.RealCell = scaledCell(choice.scalePercent, settings.InitialCell);
  settings.FileCells = chosen.File;
}

bool DeleteTileSet(Settings& settings, int selectedIndex) {
  if (settings.AlCount <= 1 || settings.AlCount > MaxAliases || selectedIndex < 0 ||
      selectedIndex >= settings.AlCount) {
    return false;
  }
  const int k = selectedIndex + 1;
  // The numbers above the deleted set shift, so the active one falls back to the first, whichever
  // set went.
  settings.ActiveAl = 1;
  settings.AlCount -= 1;
  // With 4 sets and index 1, set 3 moves to 2 and set 4 to 3; the count is already lowered, so `j
  // + 1` stops at the old last set.
  for (int j = k; j <= settings.AlCount; ++j) {
    tileSet(settings, j) = tileSet(settings, j + 1);
  }
  return true;
}

std::optional<std::string> AppendTileSet(Settings& settings, std::string_view name,
                                         std::string file, int size) {
  if (settings.AlCount >= MaxAliases) {
    return std::nullopt;
  }
  // A negative count is taken as an empty table, so the new set becomes number 1.
  settings.AlCount = std::max(settings.AlCount, 0) + 1;
  recPic& added = tileSet(settings, settings.AlCount);
  added.Name = utf8Left(name, MaxAliasNameLength);
  added.File = std::move(file);
  // The same range the settings file allows, so the scale never divides by 0.
  added.Size = std::clamp(size, 1, MaxCellSide);
  return added.Name;
}

std::string tileSetTableFullMessage() {
  return "The list holds " + std::to_string(MaxAliases) + " tile sets already; delete one first.";
}

} // namespace zarn
