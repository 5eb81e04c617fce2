#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zarn {

// A cue file is outside input, as a recording is: a player may put any file
// in its place. It is read whole and converted to the device's format, which
// can grow it many times over, so it must be a WAV file this small and short
// to be played; the shipped ones are 66 KB and 1.5 s at most.
inline constexpr std::uintmax_t MaxCueFileBytes = 1024 * 1024;
inline constexpr std::int64_t MaxCueMs = 10'000;

// How long the WAV file at `path` sounds, in milliseconds, from its header:
// 0 for a file of no samples, nothing when it is not a WAV file that can be
// read.
std::optional<std::int64_t> wavLengthMs(const std::string& path);

// Why the cue file at `path` is not played, in the words of a data message
// ("the file is larger than 1 MiB"); empty when it may be.
std::string cueFileProblem(const std::string& path);

} // namespace zarn
