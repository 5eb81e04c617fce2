#pragma once

#include <string_view>

namespace zarn {

// The title every window and message box of the game carries.
inline constexpr std::string_view AppTitle = "Zarn 2.0";

// The program's version as the build knows it.
const char* versionText();

} // namespace zarn
