#include "game/Random.h"

namespace zarn {

void Random::seed(std::uint32_t value) {
  generator_.seed(value);
}

void Random::seed(std::uint32_t gameSeed, std::uint32_t round) {
  std::seed_seq sequence{gameSeed, round};
  generator_.seed(sequence);
}

int Random::R(int n) {
  if (n < 2) {
    return 0;
  }
  const auto range = static_cast<std::uint32_t>(n);
  // Values below `threshold` would make the low results more likely.
  const std::uint32_t threshold = (0u - range) % range;
  // A rejection needs a value below the threshold (< n out of 2^32); 64 in a row
  // does not happen, but the loop still has an end.
  std::uint32_t value = static_cast<std::uint32_t>(generator_());
  for (int attempt = 0; attempt < 64 && value < threshold; ++attempt) {
    value = static_cast<std::uint32_t>(generator_());
  }
  return static_cast<int>(value % range);
}

} // namespace zarn
