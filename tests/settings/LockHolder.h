#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zarn::test {

// Another process that holds the write lock of a settings file, as another
// window or a tool of the player's would: it takes flock on the file and
// keeps it until this object goes away, or, with `holdFor`, for that long,
// after which it runs `beforeRelease` (a write of its own, say) and lets go.
class LockHolder {
public:
  explicit LockHolder(const std::filesystem::path& file,
                      std::chrono::milliseconds holdFor = std::chrono::milliseconds(-1),
                      const std::function<void()>& beforeRelease = {}) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release_[1]);
      const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      const char locked = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
      static_cast<void>(::write(ready[1], &locked, 1));
      if (holdFor.count() >= 0) {
        std::this_thread::sleep_for(holdFor);
        if (beforeRelease) {
          beforeRelease();
        }
      } else {
        char byte = 0;
        static_cast<void>(::read(release_[0], &byte, 1)); // returns when the parent lets go
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release_[0]);
    char locked = 'n';
    locked_ = pid_ > 0 && ::read(ready[0], &locked, 1) == 1 && locked == 'y';
    ::close(ready[0]);
  }
  ~LockHolder() { release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool locked() const { return locked_; }

  // Lets go of the lock and waits for the process to end.
  void release() {
    if (release_[1] >= 0) {
      ::close(release_[1]);
      release_[1] = -1;
    }
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
    }
  }

private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
  bool locked_ = false;
};

} // namespace zarn::test
