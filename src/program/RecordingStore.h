#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fame/FameTable.h"
#include "ports/FolderPort.h"

namespace zarn {

// A recording in the folder: its number (newer games have higher ones) and
// the hall-of-fame entry its game made, if any.
struct StoredGame {
  std::uint64_t number = 0;
  std::string fileName;
  std::optional<FameEntry> entry;
  // When it was written, in nanoseconds; 0 where the number alone says
  // which game is newer (it is asked only once the numbers have come round).
  std::int64_t written = 0;
};

// Whether `a` was written after `b`.
bool newerGame(const StoredGame& a, const StoredGame& b);

// Why a file could not be written: a system error (errno), or no free name.
struct FileError {
  std::filesystem::path path;
  int code = 0;
  bool noFreeNumber = false;
};
// "<path>: <why>", in the interface language.
std::string fileErrorText(const FileError& error, bool russian, bool writing);

// Zarn numbers its games from 1 to this; a file named with a number outside,
// or written other than Zarn writes it, is not one of its recordings.
inline constexpr std::uint64_t MaxGameNumber = 999'999'999;
// The name of game `number`: game-NNNNNN.zarn, with at least six digits.
std::string gameFileName(std::uint64_t number);

// How many of the latest games are kept whatever they scored.
inline constexpr std::size_t KeptLatestGames = 20;

// The games to delete: all but the latest KeptLatestGames and, for every
// entry of the hall of fame, the latest game that made that entry (an entry
// that stands in the table twice keeps two games).
// Games named in `alsoKeep` (the daily table's) stay too.
std::vector<std::string> gamesToDelete(std::vector<StoredGame> games, const FameTable& fame,
                                       const std::vector<std::string>& alsoKeep = {});

// The hall-of-fame entry a recording's `end` line names, if any.
std::optional<FameEntry> recordedEntry(std::string_view recordingText);

// The folder of recordings: $XDG_DATA_HOME/zarn/games, or
// ~/.local/share/zarn/games when that variable is unset, empty or relative;
// nothing without a home either.
std::optional<std::filesystem::path> recordingsFolder(std::string_view xdgDataHome,
                                                      std::string_view home);
// The same from the platform's folders; none when it keeps no files.
std::optional<std::filesystem::path> recordingsFolder(const FolderPort& folders);

class FileCalls;

// Keeps the game recordings in one folder, each written atomically.
class RecordingStore {
public:
  explicit RecordingStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // With the system calls of the writes made through `calls`.
  RecordingStore(std::filesystem::path folder, FileCalls& calls)
      : folder_(std::move(folder)), calls_(&calls) {}
  const std::filesystem::path& folder() const { return folder_; }

  // Writes `text` as the newest game, numbered one past the highest listed
  // (after the last number, the lowest free one) and never over an entry
  // that exists, then deletes what the rules above let go. The name appears
  // only with the whole content. False with `error` set when the file could
  // not be written.
  // `alsoKeep` names games that must stay whatever the rules say; `savedName`,
  // when given, receives the new file's name.
  bool save(std::string_view text, const FameTable& fame, FileError& error,
            const std::vector<std::string>& alsoKeep = {}, std::string* savedName = nullptr);

  // The recordings in the folder, oldest first: regular files with Zarn's
  // own names. A link is not one, wherever it points.
  std::vector<StoredGame> list() const;

private:
  std::filesystem::path folder_;
  FileCalls* calls_ = nullptr;
};

} // namespace zarn
