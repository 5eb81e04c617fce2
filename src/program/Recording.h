#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Steering.h"

namespace zarn {

// One command of zarn-replay's command language, as a recording holds it.
enum class Command {
  Key,   // key CODE (arrows by name)
  Tick,  // tick N
  Pause, // pause
  New,   // new
  Close, // close
  Level, // level L
  Speed, // speed MS
  Name,  // name TEXT
  Seed,  // seed S: every round start from here on seeds with S
  Field, // field P: the field side; the board is built again
  Fame,  // fame K SCORE NAME: place K of the hall of fame
  Round, // round DC DR GC GR OPEN: lays the waiting round out again
  End,   // end SCORE LIVES LEVEL PLACE [NAME]: how the game ended
};

struct RecordedCommand {
  Command command = Command::Tick;
  std::array<std::int64_t, 5> numbers{};
  std::string text; // the name of `name`, `fame` and `end`

  friend bool operator==(const RecordedCommand&, const RecordedCommand&) = default;
};

// The language names a key by its code on the game's first platform: the
// arrows 37 to 40, written by their names, and any other key by a number,
// which steers nowhere. Recordings made before steering had a type of its
// own say the same, so they still read and replay.
std::int64_t recordedKeyCode(Steering key);
Steering recordedSteering(std::int64_t code);

// No command comes near this: a longer line is refused by every reader.
inline constexpr std::size_t MaxRecordedLine = 4096;

// A recording larger than this is not read: ten minutes take well under 100 KB.
inline constexpr std::size_t MaxRecordingBytes = 4 * 1024 * 1024;

// The first line of every recording: it names the version that wrote it.
std::string recordingFirstLine();

// One line of the language. Blank lines and comments give nothing and leave
// `error` empty; a line that is not understood gives nothing and says why.
std::optional<RecordedCommand> parseRecordedCommand(std::string_view line, std::string& error);

// The first word of a line, as `parseRecordedCommand` splits it: what the
// line would be, read or not.
std::string_view commandWord(std::string_view line);

// The line that `parseRecordedCommand` reads back as `command`.
std::string formatRecordedCommand(const RecordedCommand& command);

struct Recording {
  std::vector<RecordedCommand> commands;
  // The game went on past what the recording could hold.
  bool cutShort = false;
};

// A whole recording: its first line must be this version's, every other line
// a command. On failure the message says which line and why.
std::optional<Recording> parseRecording(std::string_view text, std::string& error);

} // namespace zarn
