/*
 * Finds the SDL module on disk, loads it and hands the same one to the whole program. Callers
 * share a single record: a linked-in module wins, otherwise a loader walks its candidate files
 * once and remembers the outcome. Failures end as a null module plus a text, which is printed
 * once.
 */
#include "app/sound/SdlModuleLoader.h"

#include <dlfcn.h>

#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>

#include "app/sound/SdlModule.h"

namespace zarn {

namespace fs = std::filesystem;

namespace {

constexpr const char* ModuleName = "zarn-sdl.so";

using Entry = SdlModule* (*)(int);

struct ProgramModule {
  std::optional<SdlModuleLoader> loader;
  SdlModule* linked = nullptr;
  bool told = false;
};

ProgramModule& programModule() {
  static ProgramModule instance;
  return instance;
}

} // namespace

SdlModuleLoader::SdlModuleLoader(std::vector<fs::path> files) : files_(std::move(files)) {}

std::vector<fs::path> SdlModuleLoader::forProgram(const fs::path& programDir) {
  // No path into the build tree is compiled in: an installed game never
  // loads a build's module.
  return {programDir / ModuleName,
          (programDir / ZARN_MODULE_FROM_PROGRAM / ModuleName).lexically_normal(),
          fs::path(ZARN_INSTALL_MODULE_DIR) / ModuleName};
}

SdlModule* SdlModuleLoader::module() {
  if (tried_) {
    return module_;
  }
  // Set before the search so that a failure is remembered too: later calls return null at once
  // instead of trying every file again.
  tried_ = true;
  for (const fs::path& file : files_) {
    std::error_code failure;
    if (!fs::is_regular_file(file, failure)) {
      continue;
    }
    // An absolute path: the library search path plays no part.
    void* handle = ::dlopen(fs::absolute(file, failure).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = ::dlerror();
      error_ = why != nullptr ? why : file.string() + ": cannot be loaded";
      continue;
    }
    // The one symbol there is to look up; data and function pointers share a
    // representation wherever dlsym works.
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, ZarnSdlModuleEntry));
    // The version goes in as a plain number and the module itself answers null on a mismatch, so
    // no virtual call is made on a class laid out differently.
    module_ = entry != nullptr ? entry(SdlModuleVersion) : nullptr;
    if (module_ != nullptr) {
      // An earlier candidate may have failed and left its text behind.
      error_.clear();
      return module_;
    }
    error_ = file.string() + (entry != nullptr ? ": built for another version of the game"
                                               : ": not the game's SDL module");
    ::dlclose(handle);
  }
  // Still empty only if no candidate was a regular file, as every other failure sets a text. Two
  // candidates read "no zarn-sdl.so found at first, second".
  if (error_.empty()) {
    error_ = std::string("no ") + ModuleName + " found";
    for (const fs::path& file : files_) {
      error_ += (&file == &files_.front() ? " at " : ", ") + file.string();
    }
  }
  return nullptr;
}

void findSdlModuleFrom(const fs::path& programDir) {
  // Replaces any earlier loader along with its remembered failure, so the next sdlModule() call
  // searches afresh.
  programModule().loader.emplace(SdlModuleLoader::forProgram(programDir));
}

SdlModule* sdlModule() {
  ProgramModule& program = programModule();
  if (program.linked != nullptr) {
    return program.linked;
  }
  if (!program.loader) {
    // With no folder given yet, an empty list makes the search fail in the ordinary way, message
    // included.
    program.loader.emplace(std::vector<fs::path>());
  }
  SdlModule* module = program.loader->module();
  if (module == nullptr && !program.told) {
    program.told = true;
    std::fprintf(stderr, "zarn: no sound and no game pads: %s\n", program.loader->error().c_str());
  }
  return module;
}

void useSdlModule(SdlModule* module) {
  programModule().linked = module;
}

} // namespace zarn
