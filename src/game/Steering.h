#pragma once

#include <cstdint>

namespace zarn {

// What a key press or a pad control asks of the rules, whichever key it was:
// a direction, the pause, or nothing but being a key (any key starts a
// waiting game and uses up the turn of its tick).
enum class Steering : std::uint8_t { Up, Down, Left, Right, Pause, None };

} // namespace zarn
