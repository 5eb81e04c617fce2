#include "program/KeptGames.h"

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "lang/Texts.h"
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
            [](const StoredGame* a, const StoredGame* b) { return newerGame(*a, *b); });
  if (static_cast<std::size_t>(above) >= newestFirst.size()) {
    return std::nullopt;
  }
  return newestFirst[static_cast<std::size_t>(above)]->fileName;
}

bool copyGame(const std::filesystem::path& from, const std::filesystem::path& to, bool russian,
              std::string& error) {
  // Only a plain file: a pipe in the folder must not hold the window.
  std::error_code ec;
  std::ifstream in;
  const bool regular = std::filesystem::is_regular_file(from, ec);
  errno = 0;
  if (regular) {
    in.open(from, std::ios::binary);
  }
  if (!in.is_open()) {
    const int why = errno;
    error = from.string() + ": ";
    if (!regular && std::filesystem::exists(from, ec)) {
      error += uiText(Text::RecordingNotAFile, russian);
    } else {
      error += systemErrorText(why != 0 ? why : ENOENT, russian, false);
    }
    return false;
  }
  std::string text(MaxRecordingBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  if (text.size() > MaxRecordingBytes) {
    std::string why(uiText(Text::RecordingTooLarge, russian));
    why.replace(why.find("%1"), 2, std::to_string(MaxRecordingBytes / (1024 * 1024)));
    error = from.string() + ": " + why;
    return false;
  }
  errno = 0;
  if (!writeFileAtomically(to, text)) {
    int why = errno;
    // A folder that is there but where no file can be made (such as /proc)
    // answers that the new file is missing: to the player it is a refusal.
    if (why == ENOENT && std::filesystem::is_directory(to.parent_path(), ec)) {
      why = EACCES;
    }
    error = fileErrorText({to, why, false}, russian, true);
    return false;
  }
  return true;
}

} // namespace zarn
