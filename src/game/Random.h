#pragma once

#include <cstdint>
#include <random>

namespace zarn {

// The game's one random source. R(n) maps the generator's 32-bit output onto
// 0..n-1 by rejection, so the same seed gives the same game with any standard
// library (std::uniform_int_distribution is free to differ between them).
class Random {
public:
  void seed(std::uint32_t value);
  // Seeds from a fixed game seed and the number of the round, so every round of
  // a seeded game replays the same way whatever happened before it.
  void seed(std::uint32_t gameSeed, std::uint32_t round);

  // Uniform on 0..n-1; 0 when n < 2.
  int R(int n);

private:
  std::mt19937 generator_;
};

} // namespace zarn
