#pragma once

#include <cstdint>

namespace zarn {

// Top-left pixel of a cell on the field image; y grows downwards.
struct Position {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

} // namespace zarn
