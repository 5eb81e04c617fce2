/*
 * Links places of the fame table to stored recordings and copies a recording elsewhere. A place
 * and a game are matched only by equal entries, so equal ones are told apart by rank: the place's
 * order among its equals picks the game's order by number, highest first.
 */
#include "program/KeptGames.h"

#include <algorithm>
#include <fstream>

#include "program/Recording.h"
#include "settings/AtomicFile.h"

namespace zarn {

std::optional<std::string> gameOfPlace(const std::vector<StoredGame>& games, const FameTable& fame,
                                       int place) {
  if (place < 1 || place > FameTable::Places) {
    return std::nullopt;
  }
  const FameEntry& entry = fame.place(place);
  if (entry.Score <= 0) {
    return std::nullopt;
  }
  // How many places above this one stand alike: the newer games are theirs.
  int above = 0;
  for (int k = 1; k < place; ++k) {
    above += fame.place(k) == entry ? 1 : 0;
  }
  std::vector<const StoredGame*> newestFirst;
  for (const StoredGame& game : games) {
    if (game.entry && *game.entry == entry) {
      newestFirst.push_back(&game);
    }
  }
  std::sort(newestFirst.begin(), newestFirst.end(),
            [](const StoredGame* a, const StoredGame* b) { return a->number > b->number; });
  // If places 2 and 3 are alike, place 3 has one above it and takes the second newest game; with
  // only one such game kept, it gets nothing.
  if (static_cast<std::size_t>(above) >= newestFirst.size()) {
    return std::nullopt;
  }
  return newestFirst[static_cast<std::size_t>(above)]->fileName;
}

bool copyGame(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string& error) {
  // Only a plain file: a pipe in the folder must not hold the window.
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(from, ec)) {
    in.open(from, std::ios::binary);
  }
  if (!in.is_open()) {
    error = "cannot open " + from.string();
    return false;
  }
  // One byte more than the limit is requested, so an oversized file betrays itself without being
  // read whole. A shorter file ends the read early, and gcount gives its true length.
  std::string text(MaxRecordingBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  if (text.size() > MaxRecordingBytes) {
    error = from.string() + " is too large to be a recording";
    return false;
  }
  if (!writeFileAtomically(to, text)) {
    error = "Unable to write to " + to.string();
    return false;
  }
  return true;
}

} // namespace zarn
