#pragma once

#include <functional>

#include "settings/IniFile.h"

namespace zarn {

// How a collaborator of the program has a failed settings write told to the
// player.
using ReportWrite = std::function<void(const IniFile::WriteResult&)>;

} // namespace zarn
