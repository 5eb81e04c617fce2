#include "app/DataFiles.h"

#include <system_error>

namespace zarn {

namespace fs = std::filesystem;

namespace {

bool isFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

} // namespace

DataFiles::DataFiles(std::vector<fs::path> folders) : folders_(std::move(folders)) {}

DataFiles DataFiles::forProgram(const fs::path& programDir) {
  std::vector<fs::path> folders;
  // Beside the program in the build tree; then where the install put it,
  // first as seen from the program (a moved or staged install tree), then
  // where it was meant to be. No path into the build tree is compiled in:
  // an installed game never reads a build's files.
  folders.push_back(programDir / "data");
  folders.push_back((programDir / ZARN_DATA_FROM_PROGRAM).lexically_normal());
  folders.emplace_back(ZARN_INSTALL_DATA_DIR);
  return DataFiles(std::move(folders));
}

std::string DataFiles::find(const std::string& name) const {
  if (name.empty()) {
    return {};
  }
  const fs::path relative(name);
  if (isFile(relative)) {
    return relative.string();
  }
  if (relative.is_absolute()) {
    return {};
  }
  for (const fs::path& folder : folders_) {
    const fs::path candidate = folder / relative;
    if (isFile(candidate)) {
      return candidate.lexically_normal().string();
    }
  }
  return {};
}

} // namespace zarn
