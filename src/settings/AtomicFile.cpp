#include "settings/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarn {
namespace {

namespace fs = std::filesystem;

// A signal may interrupt a write any number of times in theory; a write that
// keeps being interrupted this often is treated as failed.
constexpr int MaxInterruptions = 100;

bool writeAll(FileCalls& calls, int fd, std::string_view content) {
  std::size_t done = 0;
  int interruptions = 0;
  while (done < content.size()) {
    const ssize_t n = calls.write(fd, content.data() + done, content.size() - done);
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

fs::path folderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

void syncFolder(FileCalls& calls, const fs::path& folder) {
  // Makes the rename itself durable; the new content is already safe, so a
  // failure here is not worth reporting.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    calls.sync(fd);
    calls.close(fd);
  }
}

constexpr std::string_view NameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t RandomPartLength = 6; // the XXXXXX of mkostemps

// A temporary file is `.<name>.zarn-tmp-XXXXXX~`: a name no person gives a
// file, so that the clean-up never takes one of the player's own, such as
// `.Zarn.ini.backup`.
constexpr std::string_view MarkTag = "zarn-tmp-";
constexpr std::string_view MarkEnd = "~";

std::string markPrefix(const fs::path& file) {
  // Built by appending: GCC 12 at -O3 sees a false overlap in a prepended literal.
  std::string prefix = ".";
  prefix += file.filename().string();
  prefix += ".";
  prefix += MarkTag;
  return prefix;
}

bool isMarkedName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + RandomPartLength + MarkEnd.size() ||
      !name.starts_with(prefix) || !name.ends_with(MarkEnd)) {
    return false;
  }
  name.remove_prefix(prefix.size());
  name.remove_suffix(MarkEnd.size());
  return name.find_first_not_of(NameCharacters) == std::string_view::npos;
}

std::string randomName(const fs::path& folder, const fs::path& file) {
  static std::random_device source;
  std::uniform_int_distribution<std::size_t> pick(0, NameCharacters.size() - 1);
  std::string random;
  for (std::size_t i = 0; i < RandomPartLength; ++i) {
    random += NameCharacters[pick(source)];
  }
  return (folder / temporaryName(file, random)).string();
}

Writer currentWriter() {
  Writer writer;
  writer.user = ::geteuid();
  writer.groups.push_back(::getegid());
  const int count = ::getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> more(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, more.data());
    if (got > 0) {
      writer.groups.insert(writer.groups.end(), more.begin(), more.begin() + got);
    }
  }
  return writer;
}

// The new file takes the old one's mode and, where the system lets us, its
// owner: replacing a file does not change who may read it.
void takeOver(int fd, const struct stat* old, mode_t mode) {
  if (old != nullptr) {
    // Only root may give a file away; anyone else owns the old file already.
    const int given = ::fchown(fd, old->st_uid, old->st_gid);
    static_cast<void>(given);
  }
  ::fchmod(fd, mode);
  // Held until the rename, so that removeStaleTemporaries() in another
  // process never takes a named temporary file from under a running write.
  ::flock(fd, LOCK_EX | LOCK_NB);
}

// Attempts at a free name for the unnamed file; six random letters of 62
// collide only when something else fills the folder with our names.
constexpr int NameAttempts = 16;

enum class Outcome { Replaced, Failed, NoUnnamedFile };

Outcome replaceThroughUnnamedFile(FileCalls& calls, const fs::path& file, std::string_view content,
                                  const struct stat* old, mode_t mode) {
  const fs::path folder = folderOf(file);
  const int fd = calls.makeUnnamed(folder.c_str(), mode);
  if (fd < 0) {
    return Outcome::NoUnnamedFile;
  }
  takeOver(fd, old, mode);
  // The data must be on the disk before the rename makes it the file: after a
  // crash soon after, the name could otherwise stand on empty or partial content.
  if (!writeAll(calls, fd, content) || calls.sync(fd) != 0) {
    calls.close(fd);
    return Outcome::Failed;
  }
  for (int attempt = 0; attempt < NameAttempts; ++attempt) {
    const std::string name = randomName(folder, file);
    if (calls.link(fd, name.c_str()) == 0) {
      // A name can only replace another by a rename, so the file is named
      // for this short while; a kill here leaves what the next open clears.
      const bool renamed = calls.rename(name.c_str(), file.c_str()) == 0;
      if (!renamed) {
        calls.unlink(name.c_str());
      }
      calls.close(fd);
      return renamed ? Outcome::Replaced : Outcome::Failed;
    }
    if (errno != EEXIST) {
      break;
    }
  }
  // Without /proc the file cannot be named: write it again through a named one.
  calls.close(fd);
  return Outcome::NoUnnamedFile;
}

bool replaceThroughNamedFile(FileCalls& calls, const fs::path& file, std::string_view content,
                             const struct stat* old, mode_t mode) {
  const std::string pattern = (folderOf(file) / temporaryName(file, "XXXXXX")).string();
  std::vector<char> tempName(pattern.begin(), pattern.end());
  tempName.push_back('\0');
  const int fd = calls.makeTemporary(tempName.data(), static_cast<int>(MarkEnd.size()));
  if (fd < 0) {
    return false;
  }
  takeOver(fd, old, mode);
  const bool ok = writeAll(calls, fd, content) && calls.sync(fd) == 0 &&
                  calls.rename(tempName.data(), file.c_str()) == 0;
  if (!ok) {
    calls.unlink(tempName.data());
  }
  calls.close(fd);
  return ok;
}

// Names the unnamed, already synced file `fd` with the first free of
// `names`. -1 with errno EEXIST when all were taken; -2 when the file
// cannot be named this way at all (no /proc), so the caller writes a named one.
int nameUnnamedFile(FileCalls& calls, int fd, const fs::path& folder,
                    const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (calls.link(fd, (folder / names[i]).c_str()) == 0) {
      return static_cast<int>(i);
    }
    if (errno != EEXIST) {
      return i == 0 && errno != ENOSPC && errno != EDQUOT && errno != EACCES ? -2 : -1;
    }
  }
  errno = EEXIST;
  return -1;
}

// The same for a named temporary file: a second name for it, or where the
// file system has no hard links, a rename that refuses to replace.
int nameNamedFile(FileCalls& calls, const char* temporary, const fs::path& folder,
                  const std::vector<std::string>& names) {
  bool noLinks = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name = (folder / names[i]).string();
    if (!noLinks && calls.linkPath(temporary, name.c_str()) == 0) {
      calls.unlink(temporary);
      return static_cast<int>(i);
    }
    if (!noLinks && (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK)) {
      noLinks = true;
    }
    if (noLinks && calls.renameNoReplace(temporary, name.c_str()) == 0) {
      return static_cast<int>(i);
    }
    if (errno != EEXIST) {
      return -1;
    }
  }
  errno = EEXIST;
  return -1;
}

} // namespace

int FileCalls::makeUnnamed(const char* folder, mode_t mode) {
  return ::open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

int FileCalls::link(int fd, const char* path) {
  // Linking by the descriptor itself (AT_EMPTY_PATH) needs a privilege; its
  // /proc entry does not.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW);
}

int FileCalls::makeTemporary(char* pattern, int suffixLength) {
  return ::mkostemps(pattern, suffixLength, O_CLOEXEC);
}

ssize_t FileCalls::write(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}

int FileCalls::sync(int fd) {
  return ::fsync(fd);
}

int FileCalls::close(int fd) {
  return ::close(fd);
}

int FileCalls::rename(const char* from, const char* to) {
  return ::rename(from, to);
}

int FileCalls::linkPath(const char* from, const char* to) {
  return ::link(from, to);
}

int FileCalls::renameNoReplace(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int FileCalls::unlink(const char* path) {
  return ::unlink(path);
}

bool writeFileAtomically(const fs::path& target, std::string_view content) {
  FileCalls calls;
  return writeFileAtomically(target, content, calls);
}

bool writeFileAtomically(const fs::path& target, std::string_view content, FileCalls& calls) {
  const fs::path file = resolvedTarget(target);
  if (file.filename().empty()) {
    return false;
  }
  const fs::path folder = folderOf(file);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    return false;
  }

  struct stat old {};
  const bool exists = ::stat(file.c_str(), &old) == 0;
  // The rename would replace a read-only file as easily as any other: the
  // mode is the player's word that the file is not to change.
  if (exists && !modeAllowsWriting({old.st_mode, old.st_uid, old.st_gid}, currentWriter())) {
    errno = EACCES;
    return false;
  }
  const mode_t mode = exists ? static_cast<mode_t>(old.st_mode & 07777) : modeForNewFile();
  const struct stat* owner = exists ? &old : nullptr;

  Outcome outcome = replaceThroughUnnamedFile(calls, file, content, owner, mode);
  if (outcome == Outcome::NoUnnamedFile) {
    outcome = replaceThroughNamedFile(calls, file, content, owner, mode) ? Outcome::Replaced
                                                                         : Outcome::Failed;
  }
  if (outcome != Outcome::Replaced) {
    return false;
  }
  syncFolder(calls, folder);
  return true;
}

int writeNewFile(const fs::path& folder, std::string_view content,
                 const std::vector<std::string>& names, FileCalls& calls) {
  if (names.empty()) {
    errno = EEXIST;
    return -1;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  const mode_t mode = modeForNewFile();
  // Unnamed until its content is safe: a kill before the name leaves nothing.
  const int fd = calls.makeUnnamed(folder.c_str(), mode);
  if (fd >= 0) {
    ::fchmod(fd, mode);
    if (!writeAll(calls, fd, content) || calls.sync(fd) != 0) {
      const int why = errno;
      calls.close(fd);
      errno = why;
      return -1;
    }
    const int taken = nameUnnamedFile(calls, fd, folder, names);
    const int why = errno;
    calls.close(fd);
    if (taken >= 0) {
      syncFolder(calls, folder);
      return taken;
    }
    if (taken == -1) {
      errno = why;
      return -1;
    }
  }
  // Named from the start, under a mark that no recording's name has; the
  // name asked for still appears only once the content is on the disk.
  const std::string pattern = (folder / temporaryName(folder / names[0], "XXXXXX")).string();
  std::vector<char> tempName(pattern.begin(), pattern.end());
  tempName.push_back('\0');
  const int named = calls.makeTemporary(tempName.data(), static_cast<int>(MarkEnd.size()));
  if (named < 0) {
    return -1;
  }
  ::fchmod(named, mode);
  int taken = -1;
  if (writeAll(calls, named, content) && calls.sync(named) == 0) {
    taken = nameNamedFile(calls, tempName.data(), folder, names);
  }
  const int why = errno;
  if (taken < 0) {
    calls.unlink(tempName.data());
  }
  calls.close(named);
  if (taken >= 0) {
    syncFolder(calls, folder);
  }
  errno = why;
  return taken;
}

// A folder of settings holds a handful of files; one holding many more is
// not searched to its end.
constexpr int MaxEntriesSearched = 10000;

void removeStaleTemporaries(const fs::path& target) {
  const fs::path file = resolvedTarget(target);
  if (file.filename().empty()) {
    return;
  }
  const std::string prefix = markPrefix(file);
  const uid_t user = ::geteuid();
  std::error_code ec;
  fs::directory_iterator it(folderOf(file), ec);
  for (int seen = 0; !ec && it != fs::directory_iterator() && seen < MaxEntriesSearched;
       it.increment(ec), ++seen) {
    if (!isMarkedName(it->path().filename().string(), prefix)) {
      continue;
    }
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      continue;
    }
    struct stat info {};
    // Ours is a plain file of this user with no other name. A lock that
    // cannot be had belongs to a write in progress; a killed writer's lock
    // died with it.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == user &&
        info.st_nlink == 1 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlink(it->path().c_str());
    }
    ::close(fd);
  }
}

std::string temporaryName(const fs::path& target, std::string_view random) {
  std::string name = markPrefix(target);
  name += random;
  name += MarkEnd;
  return name;
}

bool isZarnTemporary(std::string_view name, const fs::path& target) {
  return isMarkedName(name, markPrefix(target));
}

bool modeAllowsWriting(const FileAccess& file, const Writer& writer) {
  if (writer.user == 0) {
    return (file.mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  }
  if (writer.user == file.owner) {
    return (file.mode & S_IWUSR) != 0;
  }
  if (std::find(writer.groups.begin(), writer.groups.end(), file.group) != writer.groups.end()) {
    return (file.mode & S_IWGRP) != 0;
  }
  return (file.mode & S_IWOTH) != 0;
}

} // namespace zarn
