// The commands that recordings of window games add to the replay's language.
#include "replay/Replay.h"

#include "program/Recording.h"
#include "program/RecordingFile.h"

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
