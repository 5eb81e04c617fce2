#pragma once

namespace zarn {

// The program's version as the build knows it.
const char* versionText();

} // namespace zarn
