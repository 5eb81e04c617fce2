#pragma once

#include <cstdint>

namespace zarn {

// The virtual-key code the rules expect for a Qt key (arrows 37 to 40,
// letters and digits their ASCII capitals, F1.. 112..); 0 for a key that has
// none, which still counts as "a key".
std::uint16_t virtualKey(int qtKey);

// The Latin key (Qt::Key_A.., Qt::Key_0.., Qt::Key_QuoteLeft) that a US
// keyboard has on the physical key of this XKB keycode (what X11 and Wayland
// report as the native scan code); 0 for any other key.
int latinKeyAt(std::uint32_t nativeScanCode);

// The key the shortcuts and the game go by. A key whose character is no
// Latin letter, digit or grave accent (a Cyrillic letter, a French "&" on
// the 1 key, a German dead "^") counts as the Latin key on its place, so that P and the Ctrl
// shortcuts sit on the same keys whatever layout is active; any other key is
// itself.
int layoutFreeKey(int qtKey, std::uint32_t nativeScanCode);

} // namespace zarn
