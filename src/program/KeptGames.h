#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fame/FameTable.h"
#include "program/RecordingStore.h"

namespace zarn {

// The file name of the game behind place `place` of `fame`, among `games`,
// if it is kept. Among entries that stand in the table alike (one player,
// one score) the higher place is the newer game, as the insertion rule ranks
// them, so each finds its own recording.
std::optional<std::string> gameOfPlace(const std::vector<StoredGame>& games, const FameTable& fame,
                                       int place);

// Copies the recording `from` to `to` in one atomic replacement, so that a
// shared game is never half written. False with `error` set on failure, in
// the interface language.
bool copyGame(const std::filesystem::path& from, const std::filesystem::path& to, bool russian,
              std::string& error);

} // namespace zarn
