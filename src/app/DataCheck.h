#pragma once

#include <ostream>

#include "app/DataFiles.h"

namespace zarn {

// The self-check of an installed game (zarn --check-data): looks up every
// data file the game ships, as the game itself would, and cuts each tile
// sheet. Writes one line per file to `out`, the path it was found at or why
// it is unusable, and returns whether every file is there and sound.
bool checkDataFiles(const DataFiles& data, std::ostream& out);

} // namespace zarn
