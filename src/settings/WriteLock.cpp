#include "settings/WriteLock.h"

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarn {
namespace {

namespace fs = std::filesystem;

// How often a waiter looks again whether the lock is free. A write holds it
// for a few milliseconds, so a waiter is rarely kept longer than this.
constexpr std::chrono::milliseconds PollStep(5);

// Each new open means another writer replaced the file while we waited; a
// writer is that quick only for a while, the wait's deadline ends it anyway.
constexpr int MaxOpens = 64;

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

WriteLock::WriteLock(const fs::path& file, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  const long long maxPolls = wait / PollStep + 2;
  for (int opens = 0; opens < MaxOpens; ++opens) {
    // O_NONBLOCK: a FIFO in the file's place must not hang the write here.
    bool onFolder = false;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0 && errno == ENOENT) {
      onFolder = true;
      fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) {
      state_ = State::Unavailable;
      return;
    }
    bool locked = false;
    for (long long poll = 0; poll < maxPolls; ++poll) {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        locked = true;
        break;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) {
        ::close(fd);
        state_ = State::NotKept;
        return;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        break;
      }
      std::this_thread::sleep_for(PollStep);
    }
    if (!locked) {
      ::close(fd);
      state_ = State::Busy;
      return;
    }
    struct stat named {};
    const bool exists = ::stat(file.c_str(), &named) == 0;
    const bool missing = !exists && errno == ENOENT;
    struct stat mine {};
    const bool stillOurs =
        onFolder ? missing : (exists && ::fstat(fd, &mine) == 0 && sameFile(mine, named));
    if (stillOurs) {
      fd_ = fd;
      state_ = State::Held;
      return;
    }
    ::close(fd);
  }
  state_ = State::Busy;
}

WriteLock::~WriteLock() {
  if (fd_ >= 0) {
    // Closing lets go of the lock.
    ::close(fd_);
  }
}

} // namespace zarn
