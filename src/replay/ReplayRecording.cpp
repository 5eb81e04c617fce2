// The commands that recordings of window games add to the replay's language.
#include "replay/Replay.h"

#include "program/Recording.h"
#include "program/RecordingFile.h"
#include "program/RecordingStore.h"
#include "settings/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <stdlib.h>

namespace zarn {

void Replay::end(const RecordedCommand& end) {
  const auto& n = end.numbers;
  const GameState& s = program_.state();
  const int place = static_cast<int>(n[3]);
  // The place the replay's game took, if it was the last game to end.
  const int own = placeGame_ == program_.engine().gamesEnded() ? place_ : 0;
  // The entry is the same only at the same place, one the replay's game took itself.
  const bool sameEntry =
      own == place && (place == 0 || program_.fame().place(place) ==
                                         FameEntry{end.text, static_cast<std::int32_t>(n[0])});
  endMismatch_.clear();
  if (s.LastScore != n[0] || s.Lives != n[1] || s.Level != n[2] || !sameEntry) {
    endMismatch_ = "the recording ends at score " + std::to_string(n[0]) + ", lives " +
                   std::to_string(n[1]) + ", level " + std::to_string(n[2]) + ", place " +
                   std::to_string(place) + "; the replay at score " + std::to_string(s.LastScore) +
                   ", lives " + std::to_string(s.Lives) + ", level " + std::to_string(s.Level) +
                   (sameEntry ? "" : ", with another hall-of-fame entry");
  }
}

std::optional<std::filesystem::path> makeRecordFolder(std::string& error) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) {
    error = "no folder for temporary files: " + ec.message();
    return std::nullopt;
  }
  std::string pattern = (base / "zarn-record-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a folder in " + base.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return std::filesystem::path(pattern);
}

bool saveDailyRecording(const std::filesystem::path& folder, const std::string& file,
                        std::string& error) {
  // The daily game is the first the program records: the games after it are
  // the player's own.
  RecordingFault fault;
  const std::optional<std::string> text = readRecordingBytes(folder / gameFileName(1), fault);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  if (!text) {
    error = "no daily game was recorded: its clock never ticked";
    return false;
  }
  if (!writeFileAtomically(file, *text)) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

std::optional<std::string> readRecordingFile(const std::string& path, std::string& error) {
  RecordingFault fault;
  std::optional<std::string> text = readRecordingBytes(path, fault);
  std::optional<Recording> recording;
  int largest = 0;
  if (text) {
    recording = parseRecording(*text, fault);
  }
  if (!recording || !checkRecordingBounds(*recording, ReplayCell, largest, fault)) {
    error = path + ": " + describeFault(fault, false);
    return std::nullopt;
  }
  return text;
}

} // namespace zarn
