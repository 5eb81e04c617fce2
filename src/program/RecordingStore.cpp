#include "program/RecordingStore.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include <sys/stat.h>

#include "lang/Texts.h"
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
constexpr std::size_t MaxNameTries = 100;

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
  std::sort(games.begin(), games.end(), newerGame);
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

std::string fileErrorText(const FileError& error, bool russian, bool writing) {
  std::string text = error.path.string() + ": ";
  if (error.noFreeNumber) {
    return text + std::string(uiText(Text::RecordingNumbersFull, russian));
  }
  return text + systemErrorText(error.code != 0 ? error.code : EIO, russian, writing);
}

bool newerGame(const StoredGame& a, const StoredGame& b) {
  if (a.written != b.written) {
    return a.written > b.written;
  }
  return a.number > b.number;
}

std::vector<StoredGame> RecordingStore::list() const {
  std::vector<StoredGame> games;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder_, ec);
  bool cameRound = false;
  for (std::size_t seen = 0; !ec && it != std::filesystem::directory_iterator() && seen < MaxListed;
       it.increment(ec), ++seen) {
    const std::string name = it->path().filename().string();
    const auto number = gameNumber(name);
    if (!number) {
      continue;
    }
    // The entry itself, never what a link points to: anything but a regular
    // file is not a recording, and its type is asked without opening it,
    // which a pipe would not answer.
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
      continue;
    }
    const std::optional<std::string> tail = readRegularFileTail(it->path(), TailBytes);
    games.push_back(
        {*number, name, tail ? recordedEntry(*tail) : std::nullopt,
         static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec});
    cameRound = cameRound || *number == MaxGameNumber;
  }
  // Until the numbers come round, a higher one is a newer game; after, the
  // low numbers are the new ones, and only the time tells.
  for (StoredGame& game : games) {
    game.written = cameRound ? game.written : 0;
  }
  std::sort(games.begin(), games.end(),
            [](const StoredGame& a, const StoredGame& b) { return newerGame(b, a); });
  return games;
}

bool RecordingStore::save(std::string_view text, const FameTable& fame, FileError& error,
                          const std::vector<std::string>& alsoKeep, std::string* savedName) {
  std::vector<StoredGame> games = list();
  std::set<std::uint64_t> taken;
  std::uint64_t highest = 0;
  for (const StoredGame& game : games) {
    taken.insert(game.number);
    highest = std::max(highest, game.number);
  }
  // The names to try, in order: one past the highest, then on; past the last
  // number, the lowest that no recording holds. Entries that are not listed
  // (a link, a pipe, a name another window has just taken) are stepped over
  // by the write itself.
  std::vector<std::string> names;
  std::vector<std::uint64_t> numbers;
  for (std::uint64_t n = highest + 1; n <= MaxGameNumber && numbers.size() < MaxNameTries; ++n) {
    numbers.push_back(n);
  }
  for (std::uint64_t n = 1; n <= highest && numbers.size() < MaxNameTries; ++n) {
    if (taken.count(n) == 0) {
      numbers.push_back(n);
    }
  }
  for (const std::uint64_t n : numbers) {
    names.push_back(gameFileName(n));
  }
  FileCalls defaultCalls;
  FileCalls& calls = calls_ != nullptr ? *calls_ : defaultCalls;
  errno = 0;
  const int index = writeNewFile(folder_, text, names, calls);
  if (index < 0) {
    const int why = errno;
    error = {};
    error.noFreeNumber = why == EEXIST || names.empty();
    error.code = error.noFreeNumber ? 0 : why;
    error.path = names.empty() ? folder_ : folder_ / names.front();
    if (why == ENOENT || why == ENOTDIR || error.noFreeNumber) {
      error.path = folder_;
    }
    return false;
  }
  const std::uint64_t number = numbers[static_cast<std::size_t>(index)];
  const std::string name = names[static_cast<std::size_t>(index)];
  if (savedName != nullptr) {
    *savedName = name;
  }
  StoredGame saved{number, name, recordedEntry(text), 0};
  if (std::any_of(games.begin(), games.end(), [](const StoredGame& g) { return g.written != 0; })) {
    saved.written = std::numeric_limits<std::int64_t>::max(); // the newest of all
  }
  games.push_back(std::move(saved));
  std::error_code ignored;
  for (const std::string& old : gamesToDelete(std::move(games), fame, alsoKeep)) {
    std::filesystem::remove(folder_ / old, ignored);
  }
  return true;
}

} // namespace zarn
