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
  const std::optional<fs::path> base = xdgBaseFolder(xdgConfigHome, home, ".config");
  return base ? *base / "zarn" / SettingsFileName : local;
}

std::optional<fs::path> xdgBaseFolder(std::string_view value, std::string_view home,
                                      const fs::path& underHome) {
  if (!value.empty() && fs::path(value).is_absolute()) {
    return fs::path(value);
  }
  if (home.empty()) {
    return std::nullopt;
  }
  return fs::path(home) / underHome;
}

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

fs::path resolveSettingsFile() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec) {
    cwd = ".";
  }
  return resolveSettingsFile(cwd, environment("XDG_CONFIG_HOME"), environment("HOME"));
}

} // namespace zarn
