#pragma once

#include <cstdint>
#include <vector>

#include "game/GameState.h"

namespace zarn {

// Records every layout has room for; a layout that needs more on a large field
// gets a larger table.
inline constexpr std::size_t WallRecords = 200;

struct WallLayout {
  std::vector<Wall> records; // used records first, then parked ones
  std::size_t used = 0;
};

// The walls of `level` on a field of `pole` cells of `realCell` pixels. The
// layouts are formulas of the field size, so each keeps its shape on any field.
WallLayout buildWallLayout(std::int32_t level, std::int32_t pole, std::int32_t realCell);

// The tile slot that shows a wall of `kind`.
int wallTile(std::uint8_t kind);

} // namespace zarn
