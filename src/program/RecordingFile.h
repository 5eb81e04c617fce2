#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "program/Recording.h"

namespace zarn {

// Recordings are made to be passed on, so one is read as a stranger's file:
// only a regular file, only so large, only with fields a player could have
// chosen, and only as long as a game can last.

// Why a recording is refused, kept apart from its wording so that each
// language says it whole.
struct RecordingFault {
  enum class Kind {
    None,
    Missing,      // no such file
    Unreadable,   // it exists but cannot be opened or read
    NotAFile,     // a folder, a pipe, a device...
    TooLarge,     // over MaxRecordingBytes
    Empty,        // not a single line
    NotZarn,      // the first line is not a recording's
    OtherVersion, // `text`: the version that made it
    BadLine,      // `line`, `text`: the line not understood
    LongLine,     // `line`: a command line longer than MaxRecordedLine
    FieldSize,    // `number`: a field side the field setup does not offer
    FieldPixels,  // `number`: a field too wide at the player's cells
    ManyLayouts,  // more field, level, round or game changes than games make
    ManyTicks,    // more ticks than a game can last
  };
  Kind kind = Kind::None;
  std::size_t line = 0;
  std::string text;
  std::int64_t number = 0;
  std::int64_t cell = 0; // the cell side that FieldPixels measured with
};

// A game's recording lays its field out a few times (its field, level and
// round, a new game, a speed); each costs a walk over the whole field, so
// a recording may do it this often and no more.
inline constexpr std::size_t MaxRecordedLayouts = 200;
// All the ticks of a recording together: over five hours at the fastest
// speed, and a replay on the largest field gets through them in seconds.
inline constexpr std::int64_t MaxRecordedTicks = 1'000'000;

// parseRecording, with the reason kept apart from its wording.
std::optional<Recording> parseRecording(std::string_view text, RecordingFault& fault);

// The recording's bytes, or nothing with `fault` set. Whatever the path names,
// this never waits: a pipe, a device or a folder is refused before a read.
std::optional<std::string> readRecordingBytes(const std::filesystem::path& path,
                                              RecordingFault& fault);

// The last `count` bytes of a regular file (fewer when it is shorter); nothing
// for anything else or on a read error.
std::optional<std::string> readRegularFileTail(const std::filesystem::path& path,
                                               std::size_t count);

// Whether the recording keeps to the bounds above, with fields of
// `realCell`-pixel cells. The largest field it asks for goes to `largest`.
bool checkRecordingBounds(const Recording& recording, int realCell, int& largest,
                          RecordingFault& fault);

// The refusal in the player's language.
std::string describeFault(const RecordingFault& fault, bool russian);

} // namespace zarn
