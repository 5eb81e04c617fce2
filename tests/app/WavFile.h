#pragma once
// Sound files for the tests of the cues.
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace zarn::test {

inline void put16(std::ofstream& out, std::uint16_t v) {
  const char bytes[] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(bytes, 2);
}
inline void put32(std::ofstream& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A mono 16-bit PCM WAV of a quiet square wave, `ms` long.
inline void writeWav(const std::filesystem::path& path, int ms) {
  constexpr std::uint32_t Rate = 22050;
  const auto samples = static_cast<std::uint32_t>(Rate * static_cast<std::uint32_t>(ms) / 1000);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  put32(out, 36 + samples * 2);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1); // PCM
  put16(out, 1); // mono
  put32(out, Rate);
  put32(out, Rate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) {
    put16(out, (i / 50) % 2 == 0 ? 0x0800 : 0xf800);
  }
}

} // namespace zarn::test
