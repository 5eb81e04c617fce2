#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "ports/FolderPort.h"

namespace zarn {

inline constexpr std::string_view SettingsFileName = "Zarn.ini";

// A Zarn.ini in the working directory wins, so a copy of the game kept in its
// own folder takes its settings along. Otherwise the per-user file
// $XDG_CONFIG_HOME/zarn/Zarn.ini, or ~/.config/zarn/Zarn.ini when that
// variable is unset, empty or not an absolute path. With no home either, the
// working directory is used after all. The folder is made by the first write.
std::filesystem::path resolveSettingsFile(const std::filesystem::path& workingDirectory,
                                          std::string_view xdgConfigHome, std::string_view home);

// The same from the platform's folders; none when it keeps no files.
std::optional<std::filesystem::path> resolveSettingsFile(const FolderPort& folders);

// The folders of this process: its working directory and its environment.
class SystemFolders final : public FolderPort {
public:
  std::optional<std::filesystem::path> workingDirectory() const override;
  std::string configHome() const override;
  std::string dataHome() const override;
  std::string home() const override;
};

// A per-user base folder as the XDG rule gives it: the variable's value when
// it is an absolute path, else `underHome` below the home folder; nothing
// without a home either.
std::optional<std::filesystem::path> xdgBaseFolder(std::string_view value, std::string_view home,
                                                   const std::filesystem::path& underHome);

// An environment variable's value, empty when it is unset.
std::string_view environment(const char* name);

} // namespace zarn
