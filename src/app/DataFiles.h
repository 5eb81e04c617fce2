#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zarn {

// Finds the game's data files: a file in the working directory wins, as it
// always has, so a player can put a tile sheet or a sound beside the game;
// otherwise the game's own data folders are searched in order.
class DataFiles {
public:
  explicit DataFiles(std::vector<std::filesystem::path> folders = {});

  // The folders of a program started from `programDir`: the build tree's
  // data/ when run from the build, share/games/zarn when installed.
  static DataFiles forProgram(const std::filesystem::path& programDir);

  // The path to open for a relative name ("zarn9.bmp", "Sounds/Long.Wav"), or
  // an empty string when it is nowhere.
  std::string find(const std::string& name) const;

  const std::vector<std::filesystem::path>& folders() const { return folders_; }

private:
  std::vector<std::filesystem::path> folders_;
};

} // namespace zarn
