/*
 * Judges a cue file by its size and WAV header alone, so the samples themselves are not read here.
 * cueFileProblem() checks the size first and only then asks wavLengthMs(), which walks the chunks
 * from header to header. Nothing is kept between calls, and an unreadable file comes back as an
 * empty optional or a message.
 */
#include "app/sound/CueFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zarn {

namespace {

namespace fs = std::filesystem;

// Built byte by byte, the result does not depend on the host's byte order: 44 AC 00 00 gives
// 44100.
std::uint32_t little32(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

} // namespace

std::optional<std::int64_t> wavLengthMs(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code failure;
  const std::uintmax_t size = fs::file_size(path, failure);
  std::array<unsigned char, 12> head{};
  if (!in || failure || !in.read(reinterpret_cast<char*>(head.data()), head.size()) ||
      std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  std::uint32_t bytesPerSecond = 0;
  std::uintmax_t at = head.size();
  // The format comes before the samples; a file of many small chunks before
  // them is no cue of ours.
  for (int chunk = 0; chunk < 64 && at + 8 <= size; ++chunk) {
    std::array<unsigned char, 16> header{};
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(header.data()), 8)) {
      return std::nullopt;
    }
    const std::uint32_t length = little32(header.data() + 4);
    if (std::memcmp(header.data(), "fmt ", 4) == 0) {
      if (length < 16 || !in.read(reinterpret_cast<char*>(header.data()), 16)) {
        return std::nullopt;
      }
      bytesPerSecond = little32(header.data() + 8);
    } else if (std::memcmp(header.data(), "data", 4) == 0) {
      // Samples that come before the format, or a format with a rate of zero, would leave the
      // division below without a divisor.
      if (bytesPerSecond == 0) {
        return std::nullopt;
      }
      // A cut-off file plays what it holds.
      const std::uintmax_t held = std::min<std::uintmax_t>(length, size - at - 8);
      // Multiplying first keeps the fraction: 88200 bytes at 176400 a second give 500, not 0.
      return static_cast<std::int64_t>(held * 1000 / bytesPerSecond);
    }
    // Chunks are padded to an even size, so a length of 5 moves on by 14 bytes. The wide sum keeps
    // a huge length from wrapping round to an earlier chunk.
    at += 8 + std::uintmax_t{length} + (length & 1u);
  }
  return std::nullopt;
}

std::string cueFileProblem(const std::string& path) {
  std::error_code failure;
  const std::uintmax_t size = fs::file_size(path, failure);
  if (failure) {
    return failure.message();
  }
  if (size > MaxCueFileBytes) {
    return "the file is larger than " + std::to_string(MaxCueFileBytes / (1024 * 1024)) +
           " MiB, more than a cue can be";
  }
  const std::optional<std::int64_t> length = wavLengthMs(path);
  if (!length) {
    return "it is not a WAV file";
  }
  if (*length > MaxCueMs) {
    return "it sounds longer than " + std::to_string(MaxCueMs / 1000) + " s, more than a cue can";
  }
  return {};
}

} // namespace zarn
