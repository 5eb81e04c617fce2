/*
 * Decides which settings file the game uses and supplies the folders that decision needs. A
 * FolderPort gives the working directory, the configuration folder and the home folder, and the
 * path overload chooses among them. Apart from one look at the disk for a local file, the choice
 * depends only on its arguments.
 */
#include "settings/SettingsLocation.h"

#include <cstdlib>
#include <system_error>

namespace zarn {

namespace fs = std::filesystem;

fs::path resolveSettingsFile(const fs::path& workingDirectory, std::string_view xdgConfigHome,
                             std::string_view home) {
  const fs::path local = workingDirectory / SettingsFileName;
  // With an error code a missing or inaccessible path simply counts as no file instead of
  // throwing. A folder that bears the file's name is passed over too.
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

// The view points into the environment's own storage and lasts only until that variable changes;
// SystemFolders copies it into a string at once.
std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

std::optional<fs::path> resolveSettingsFile(const FolderPort& folders) {
  const std::optional<fs::path> cwd = folders.workingDirectory();
  if (!cwd) {
    return std::nullopt;
  }
  return resolveSettingsFile(*cwd, folders.configHome(), folders.home());
}

std::optional<fs::path> SystemFolders::workingDirectory() const {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec) {
    // A working directory that cannot be determined becomes the relative ".", so this
    // implementation does not return nullopt and resolving still yields a path.
    cwd = ".";
  }
  return cwd;
}

std::string SystemFolders::configHome() const {
  return std::string(environment("XDG_CONFIG_HOME"));
}

std::string SystemFolders::dataHome() const {
  return std::string(environment("XDG_DATA_HOME"));
}

std::string SystemFolders::home() const {
  return std::string(environment("HOME"));
}

} // namespace zarn
