#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zarn {

// The platform's folders, as the program needs them to find its settings
// file and its recordings: the working directory and the per-user folders
// the environment names. The program applies its own rules to them.
class FolderPort {
public:
  virtual ~FolderPort() = default;
  // None where the program keeps no files at all: its settings live in
  // memory and no game is recorded.
  virtual std::optional<std::filesystem::path> workingDirectory() const = 0;
  // The environment's XDG_CONFIG_HOME, XDG_DATA_HOME and HOME, empty when unset.
  virtual std::string configHome() const = 0;
  virtual std::string dataHome() const = 0;
  virtual std::string home() const = 0;
};

// A program without files of its own (the replay's way).
class NoFolders final : public FolderPort {
public:
  std::optional<std::filesystem::path> workingDirectory() const override { return std::nullopt; }
  std::string configHome() const override { return {}; }
  std::string dataHome() const override { return {}; }
  std::string home() const override { return {}; }
};

} // namespace zarn
