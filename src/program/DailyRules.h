#pragma once

#include <cstdint>

namespace zarn {

// The one set of rules every daily game is played on, so that every player
// on every machine meets the same food and items in the same order for the
// same keys. Whoever changes anything here, or the way a day's seeds are
// drawn, raises the version: the days then have other games, and the
// recordings say which rules they were played on.
struct DailyRules {
  static constexpr int Version = 1;
  static constexpr int FieldSize = 30;                 // the field side in cells
  static constexpr int RealCell = 9;                   // the cell side on the screen
  static constexpr int InitialCell = 9;                // the cell side in the tile sheet
  static constexpr const char* TileFile = "zarn9.bmp"; // the tile set
  static constexpr int Speed = 100;                    // the game clock in milliseconds
  static constexpr int Level = 0;
};

// The seed of round `round` (0 first) of the game of the day `yyyymmdd`:
// splitmix64 of the date, the round and the rules' version, folded to 32 bits.
// Fixed integer arithmetic only, so every build and every library agrees.
// `version` names other rules than these, to tell their games apart.
constexpr std::uint32_t dailySeed(std::int32_t yyyymmdd, std::uint32_t round,
                                  std::uint32_t version = DailyRules::Version) {
  std::uint64_t z =
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(yyyymmdd)) << 32) | round;
  z += 0x9E3779B97F4A7C15ull * version;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z ^ (z >> 32));
}

} // namespace zarn
