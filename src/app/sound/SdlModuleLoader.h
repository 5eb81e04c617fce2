#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zarn {

class SdlModule;

// Opens the SDL module (zarn-sdl.so) from the first of `files` that loads.
// It stays loaded for the rest of the process: SDL's threads may still run
// its code at the very end.
class SdlModuleLoader {
public:
  explicit SdlModuleLoader(std::vector<std::filesystem::path> files);

  // The module, loaded on the first call; null when none of the files
  // would serve, with error() saying why.
  SdlModule* module();
  const std::string& error() const { return error_; }

  // Where a program started from `programDir` finds its module: beside it
  // in the build tree, then where the install put it, as seen from the
  // program and then where it was meant to be (as its data files).
  static std::vector<std::filesystem::path> forProgram(const std::filesystem::path& programDir);

private:
  std::vector<std::filesystem::path> files_;
  bool tried_ = false;
  SdlModule* module_ = nullptr;
  std::string error_;
};

// The program's one module. Until findSdlModuleFrom() is called there is
// none to be found.
void findSdlModuleFrom(const std::filesystem::path& programDir);
// Loads it on the first call. Null when it cannot be loaded: the game then
// plays in silence, without pads, and says so on stderr the first time.
SdlModule* sdlModule();
// For a program that has the module's code linked in: use that, load none.
void useSdlModule(SdlModule* module);

} // namespace zarn
