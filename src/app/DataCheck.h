#pragma once

#include <filesystem>
#include <ostream>

#include "app/DataFiles.h"

namespace zarn {

// The self-check of an installed game (zarn --check-data): looks up every
// data file the game ships, as the game itself would, and cuts each tile
// sheet. Writes one line per file to `out`, the path it was found at or why
// it is unusable, and returns whether every file is there and sound.
bool checkDataFiles(const DataFiles& data, std::ostream& out);

// The player's keys in the settings file at `settingsFile`: one line for each
// action of [Keys] that cannot be used as it stands (the game then uses the
// usual keys for it). Returns whether there was none; a missing file or
// section is none.
bool checkKeySettings(const std::filesystem::path& settingsFile, std::ostream& out);

} // namespace zarn
