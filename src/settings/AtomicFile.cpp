#include "settings/AtomicFile.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarn {
namespace {

namespace fs = std::filesystem;

// A signal may interrupt a write any number of times in theory; a write that
// keeps being interrupted this often is treated as failed.
constexpr int MaxInterruptions = 100;

bool writeAll(int fd, std::string_view content) {
  std::size_t done = 0;
  int interruptions = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR && ++interruptions < MaxInterruptions) {
        continue;
      }
      return false;
    }
    if (n == 0) {
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

mode_t modeForNewFile() {
  // umask can only be read by setting it; put it straight back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// The file that is really replaced: the end of a symbolic link chain, so that
// a settings file kept elsewhere and linked in stays a link.
fs::path resolvedTarget(const fs::path& target) {
  std::error_code ec;
  if (fs::is_symlink(target, ec)) {
    fs::path real = fs::canonical(target, ec);
    if (!ec) {
      return real;
    }
  }
  return target;
}

void syncFolder(const fs::path& folder) {
  // Makes the rename itself durable; the new content is already safe, so a
  // failure here is not worth reporting.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

} // namespace

bool writeFileAtomically(const fs::path& target, std::string_view content) {
  const fs::path file = resolvedTarget(target);
  if (file.filename().empty()) {
    return false;
  }
  fs::path folder = file.parent_path();
  if (folder.empty()) {
    folder = ".";
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    return false;
  }

  // Built by appending: GCC 12 at -O3 sees a false overlap in a prepended literal.
  std::string hidden = ".";
  hidden += file.filename().string();
  hidden += ".XXXXXX";
  const std::string pattern = (folder / hidden).string();
  std::vector<char> tempName(pattern.begin(), pattern.end());
  tempName.push_back('\0');
  const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
  if (fd < 0) {
    return false;
  }

  struct stat old {};
  const mode_t mode =
      ::stat(file.c_str(), &old) == 0 ? static_cast<mode_t>(old.st_mode & 07777) : modeForNewFile();
  ::fchmod(fd, mode);

  bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(tempName.data(), file.c_str()) == 0;
  if (!ok) {
    ::unlink(tempName.data());
    return false;
  }
  syncFolder(folder);
  return true;
}

} // namespace zarn
