#pragma once

#include <chrono>
#include <filesystem>

namespace zarn {

// The advisory lock every write of a settings file holds from reading the
// file on disk to replacing it, so that the writes of two windows (or of a
// tool that honours flock) follow one another instead of losing each other's
// keys.
//
// It is flock on the file itself. A write replaces the file by a rename, so
// the lock a waiter finally gets may be on a file that is no longer there:
// after locking, the name must still lead to the locked file, or the waiter
// opens the name again. While the file does not exist yet, its folder is
// locked instead, until the first write has made it. Nothing is created for
// the lock's sake, so nothing is left beside the file.
class WriteLock {
public:
  enum class State {
    Held,
    Busy,        // another holder kept it past the wait
    Unavailable, // the file or its folder cannot be opened
    NotKept,     // the file system keeps no such locks (NFS's flock, say)
  };

  // Waits at most `wait` for another holder to let go; the lock is released
  // when this object goes.
  WriteLock(const std::filesystem::path& file, std::chrono::milliseconds wait);
  ~WriteLock();
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  State state() const { return state_; }
  // Whether the write may go ahead: the lock is held, or the file system
  // keeps none, where writes go ahead as they did before there were locks.
  bool mayWrite() const { return state_ == State::Held || state_ == State::NotKept; }

private:
  int fd_ = -1;
  State state_ = State::Unavailable;
};

} // namespace zarn
