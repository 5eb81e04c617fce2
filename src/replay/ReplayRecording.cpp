// The commands that recordings of window games add to the replay's language.
#include "replay/Replay.h"

#include "program/Recording.h"
#include "program/RecordingFile.h"

namespace zarn {

std::optional<bool> Replay::executeRecorded(const std::string& line) {
  const std::size_t start = line.find_first_not_of(" \t");
  const std::string_view first =
      start == std::string::npos
          ? std::string_view{}
          : std::string_view(line).substr(start, line.find_first_of(" \t\r", start) - start);
  if (first != "seed" && first != "field" && first != "fame" && first != "round" &&
      first != "end") {
    return std::nullopt;
  }
  std::string error;
  const std::optional<RecordedCommand> parsed = parseRecordedCommand(line, error);
  if (!parsed) {
    return false;
  }
  const RecordedCommand& c = *parsed;
  const auto& n = c.numbers;
  switch (c.command) {
  case Command::Seed:
    program_.useRoundSeed(static_cast<std::uint32_t>(n[0]));
    return true;
  case Command::Field:
    program_.useField(static_cast<int>(n[0]));
    return true;
  case Command::Fame:
    program_.setFamePlace(static_cast<int>(n[0]), {c.text, static_cast<std::int32_t>(n[1])});
    return true;
  case Command::Round:
    program_.layRound(static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                      static_cast<int>(n[3]), n[4] != 0);
    return true;
  case Command::End: {
    const GameState& s = program_.state();
    const int place = static_cast<int>(n[3]);
    const bool sameEntry = place == 0 || program_.fame().place(place) ==
                                             FameEntry{c.text, static_cast<std::int32_t>(n[0])};
    endMismatch_.clear();
    if (s.LastScore != n[0] || s.Lives != n[1] || s.Level != n[2] || !sameEntry) {
      endMismatch_ = "the recording ends at score " + std::to_string(n[0]) + ", lives " +
                     std::to_string(n[1]) + ", level " + std::to_string(n[2]) + ", place " +
                     std::to_string(place) + "; the replay at score " +
                     std::to_string(s.LastScore) + ", lives " + std::to_string(s.Lives) +
                     ", level " + std::to_string(s.Level) +
                     (sameEntry ? "" : ", with another hall-of-fame entry");
    }
    return true;
  }
  default:
    return std::nullopt;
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
