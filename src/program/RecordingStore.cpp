#include "program/RecordingStore.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "program/Recording.h"
#include "program/RecordingFile.h"
#include "settings/AtomicFile.h"
#include "settings/SettingsLocation.h"

namespace zarn {

namespace {

constexpr std::string_view Prefix = "game-";
constexpr std::string_view Suffix = ".zarn";
// The folder is ours, but a bound keeps a strange one from costing much.
constexpr std::size_t MaxListed = 10'000;
// The `end` line is the last one: this much of a file's end holds it.
constexpr std::size_t TailBytes = 512;
// Names taken by files that are not listed (a pipe, a name another window
// has just taken) are stepped over, this many at most.
constexpr int MaxNameTries = 100;

std::optional<std::uint64_t> gameNumber(std::string_view name) {
  if (!name.starts_with(Prefix) || !name.ends_with(Suffix)) {
    return std::nullopt;
  }
  const std::string_view digits =
      name.substr(Prefix.size(), name.size() - Prefix.size() - Suffix.size());
  std::uint64_t number = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || ec != std::errc{} || ptr != digits.data() + digits.size() || number < 1 ||
      number > MaxGameNumber) {
    return std::nullopt;
  }
  // Only the name Zarn itself gives that number: "game-07.zarn" is someone
  // else's file.
  if (name != gameFileName(number)) {
    return std::nullopt;
  }
  return number;
}

} // namespace

std::string gameFileName(std::uint64_t number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 6) {
    digits.insert(0, 6 - digits.size(), '0');
  }
  return std::string(Prefix) + digits + std::string(Suffix);
}

std::vector<std::string> gamesToDelete(std::vector<StoredGame> games, const FameTable& fame,
                                       const std::vector<std::string>& alsoKeep) {
  std::sort(games.begin(), games.end(),
            [](const StoredGame& a, const StoredGame& b) { return a.number > b.number; });
  // How many games each entry of the table still keeps.
  std::map<std::pair<std::int32_t, std::string>, int> wanted;
  for (const FameEntry& entry : fame.places()) {
    if (entry.Score > 0) {
      ++wanted[{entry.Score, entry.Name}];
    }
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < games.size(); ++i) {
    bool keep = i < KeptLatestGames;
    if (games[i].entry) {
      const auto found = wanted.find({games[i].entry->Score, games[i].entry->Name});
      if (found != wanted.end() && found->second > 0) {
        --found->second;
        keep = true;
      }
    }
    keep = keep || std::find(alsoKeep.begin(), alsoKeep.end(), games[i].fileName) != alsoKeep.end();
    if (!keep) {
      out.push_back(games[i].fileName);
    }
  }
  return out;
}

std::optional<FameEntry> recordedEntry(std::string_view text) {
  const std::size_t at = text.rfind("\nend ");
  if (at == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view line = text.substr(at + 1);
  line = line.substr(0, line.find('\n'));
  std::string error;
  const auto command = parseRecordedCommand(line, error);
  if (!command || command->command != Command::End || command->numbers[3] == 0) {
    return std::nullopt;
  }
  return FameEntry{command->text, static_cast<std::int32_t>(command->numbers[0])};
}

std::optional<std::filesystem::path> recordingsFolder(std::string_view xdgDataHome,
                                                      std::string_view home) {
  const auto base = xdgBaseFolder(xdgDataHome, home, std::filesystem::path(".local") / "share");
  if (!base) {
    return std::nullopt;
  }
  return *base / "zarn" / "games";
}

std::optional<std::filesystem::path> recordingsFolder(const FolderPort& folders) {
  if (!folders.workingDirectory()) {
    return std::nullopt;
  }
  return recordingsFolder(folders.dataHome(), folders.home());
}

std::vector<StoredGame> RecordingStore::list() const {
  std::vector<StoredGame> games;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder_, ec);
  for (std::size_t seen = 0; !ec && it != std::filesystem::directory_iterator() && seen < MaxListed;
       it.increment(ec), ++seen) {
    const std::string name = it->path().filename().string();
    const auto number = gameNumber(name);
    std::error_code typeError;
    // Anything but a regular file is not a recording, whatever its name; its
    // type is asked without opening it, which a pipe would not answer.
    if (!number || !it->is_regular_file(typeError)) {
      continue;
    }
    const std::optional<std::string> tail = readRegularFileTail(it->path(), TailBytes);
    games.push_back({*number, name, tail ? recordedEntry(*tail) : std::nullopt});
  }
  std::sort(games.begin(), games.end(),
            [](const StoredGame& a, const StoredGame& b) { return a.number < b.number; });
  return games;
}

bool RecordingStore::save(std::string_view text, const FameTable& fame, std::string& error,
                          const std::vector<std::string>& alsoKeep, std::string* savedName) {
  std::vector<StoredGame> games = list();
  std::uint64_t number = games.empty() ? 1 : games.back().number + 1;
  std::error_code ignored;
  std::filesystem::create_directories(folder_, ignored);
  // The name is taken first, exclusively, so that no other window's game and
  // no file that stands there is ever replaced; the content then replaces
  // the empty file atomically.
  std::string name;
  int why = 0;
  for (int tries = 0; tries < MaxNameTries && number <= MaxGameNumber; ++tries, ++number) {
    const std::filesystem::path path = folder_ / gameFileName(number);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) {
      ::close(fd);
      name = gameFileName(number);
      break;
    }
    why = errno;
    if (why != EEXIST) {
      break;
    }
  }
  if (name.empty()) {
    error = (folder_ / gameFileName(std::min(number, MaxGameNumber))).string() +
            (why != 0 && why != EEXIST ? ": " + std::string(std::strerror(why))
                                       : ": no free recording number");
    return false;
  }
  errno = 0;
  if (!writeFileAtomically(folder_ / name, text)) {
    why = errno;
    error = (folder_ / name).string() + (why != 0 ? ": " + std::string(std::strerror(why)) : "");
    std::filesystem::remove(folder_ / name, ignored);
    return false;
  }
  if (savedName != nullptr) {
    *savedName = name;
  }
  games.push_back({number, name, recordedEntry(text)});
  for (const std::string& old : gamesToDelete(std::move(games), fame, alsoKeep)) {
    std::filesystem::remove(folder_ / old, ignored);
  }
  return true;
}

} // namespace zarn
