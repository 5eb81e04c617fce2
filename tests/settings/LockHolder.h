#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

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
      [[maybe_unused]] const ssize_t told = ::write(ready[1], &locked, 1);
      if (holdFor.count() >= 0) {
        std::this_thread::sleep_for(holdFor);
        if (beforeRelease) {
          beforeRelease();
        }
      } else {
        char byte = 0;
        [[maybe_unused]] const ssize_t released =
            ::read(release_[0], &byte, 1); // the parent let go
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

// Runs `work(i)` for i = 0 .. count-1, each in a process of its own, all let
// go at the same moment; returns how many of them did not return 0.
inline int inProcessesAtOnce(int count, const std::function<int(int)>& work) {
  int gate[2];
  if (::pipe(gate) != 0) {
    return count;
  }
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gate[1]);
      char byte = 0;
      [[maybe_unused]] const ssize_t opened =
          ::read(gate[0], &byte, 1); // returns when the gate closes
      ::_exit(work(i) == 0 ? 0 : 1);
    }
    if (pid > 0) {
      children.push_back(pid);
    }
  }
  ::close(gate[0]);
  ::close(gate[1]);
  int failed = count - static_cast<int>(children.size());
  for (const pid_t pid : children) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ++failed;
    }
  }
  return failed;
}

} // namespace zarn::test
