#include "settings/SettingsLocation.h"

#include <cstdlib>
#include <system_error>

namespace zarn {

namespace fs = std::filesystem;

fs::path resolveSettingsFile(const fs::path& workingDirectory, std::string_view xdgConfigHome,
                             std::string_view home) {
  const fs::path local = workingDirectory / SettingsFileName;
  std::error_code ec;
  if (fs::is_regular_file(local, ec)) {
    return local;
  }
  fs::path base;
  if (!xdgConfigHome.empty() && fs::path(xdgConfigHome).is_absolute()) {
    base = fs::path(xdgConfigHome);
  } else if (!home.empty()) {
    base = fs::path(home) / ".config";
  } else {
    return local;
  }
  return base / "zarn" / SettingsFileName;
}

fs::path resolveSettingsFile() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec) {
    cwd = ".";
  }
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  return resolveSettingsFile(cwd, xdg != nullptr ? xdg : "", home != nullptr ? home : "");
}

} // namespace zarn
