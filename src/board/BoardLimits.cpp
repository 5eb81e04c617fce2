/*
 * Checks a requested board's three sizes one after another and words the first reason it cannot be
 * built. Each side is tested by itself before the field's width in pixels, so a request that
 * breaks several limits still gets a single message.
 */
#include "board/BoardLimits.h"

namespace zarn {

std::optional<std::string> boardSizeError(std::int64_t fieldSize, std::int64_t realCell,
                                          std::int64_t initialCell) {
  const std::string largest = std::to_string(MaxCellSide);
  if (initialCell < 1 || initialCell > MaxCellSide) {
    return "The tile sheet's cells of " + std::to_string(initialCell) +
           " pixels cannot be cut; a tile sheet's cells may have 1 to " + largest + ".";
  }
  if (realCell < 1 || realCell > MaxCellSide) {
    return "Cells of " + std::to_string(realCell) +
           " pixels cannot be drawn; a cell may have 1 to " + largest + ".";
  }
  const std::string cells = std::to_string(fieldSize);
  if (fieldSize < 1 || fieldSize > MaxFieldSize) {
    return "A field of " + cells + " x " + cells +
           " cells cannot be built; a field may have 1 to " + std::to_string(MaxFieldSize) +
           " cells a side.";
  }
  // Both factors are within their limits by now, so the product is at most 1000 * 512 = 512000. A
  // field of 400 cells at 25 pixels gives exactly 10000 and passes; 401 gives 10025 and is
  // refused.
  const std::int64_t pixels = fieldSize * realCell;
  if (pixels > MaxFieldPixels) {
    return "A field of " + cells + " x " + cells + " cells at " + std::to_string(realCell) +
           " pixels would be " + std::to_string(pixels) + " pixels wide; the largest is " +
           std::to_string(MaxFieldPixels) + ".";
  }
  return std::nullopt;
}

} // namespace zarn
