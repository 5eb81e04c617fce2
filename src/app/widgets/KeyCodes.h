#pragma once

#include <cstdint>

namespace zarn {

// The virtual-key code the rules expect for a Qt key (arrows 37 to 40,
// letters and digits their ASCII capitals, F1.. 112..); 0 for a key that has
// none, which still counts as "a key".
std::uint16_t virtualKey(int qtKey);

} // namespace zarn
