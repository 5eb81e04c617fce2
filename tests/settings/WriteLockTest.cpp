#include "settings/WriteLock.h"

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "settings/AtomicFile.h"
#include "settings/LockHolder.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class WriteLockTest : public ::testing::Test {
protected:
  // An open file description of its own, as another process would have.
  int lockedFd(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX), 0);
    return fd;
  }

  test::TempDir dir;
  fs::path file = dir / "Zarn.ini";
};

TEST_F(WriteLockTest, AHolderElsewhereKeepsItPastTheWaitAndLettingGoFreesIt) {
  test::writeBytes(file, "[options]\n");
  test::LockHolder other(file);
  ASSERT_TRUE(other.locked());
  {
    const WriteLock lock(file, 50ms);
    EXPECT_EQ(lock.state(), WriteLock::State::Busy);
    EXPECT_FALSE(lock.mayWrite());
  }
  other.release();
  const WriteLock lock(file, 0ms);
  EXPECT_EQ(lock.state(), WriteLock::State::Held);
}

// While there is no file yet, the folder is what two first writes share;
// nothing is made for the lock's sake.
TEST_F(WriteLockTest, WithoutAFileTheFolderIsLockedAndNothingIsCreated) {
  const WriteLock first(file, 0ms);
  EXPECT_EQ(first.state(), WriteLock::State::Held);
  const WriteLock second(file, 20ms);
  EXPECT_EQ(second.state(), WriteLock::State::Busy);
  EXPECT_EQ(test::folderEntries(dir.path()), std::set<std::string>{});

  const WriteLock elsewhere(dir / "missing" / "Zarn.ini", 0ms);
  EXPECT_EQ(elsewhere.state(), WriteLock::State::Unavailable);
}

// A waiter that finally gets the lock of a file that has been replaced in the
// meantime holds nothing worth having: the writer that came after the
// replacement locks the new file. The waiter must take the new file's lock.
TEST_F(WriteLockTest, AWaiterWhoseFileWasReplacedLocksTheNewOne) {
  test::writeBytes(file, "[options]\nSpeed=1\n");
  const int oldFile = lockedFd(file); // a writer at work
  std::atomic<bool> held{false};
  std::thread waiter([&] {
    const WriteLock lock(file, 5000ms);
    held = lock.state() == WriteLock::State::Held;
  });
  std::this_thread::sleep_for(100ms); // the waiter has opened the old file by now

  ASSERT_TRUE(writeFileAtomically(file, "[options]\nSpeed=2\n"));
  const int newFile = lockedFd(file); // the next writer, on the new file
  ::close(oldFile);
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(held) << "two writers at once: the waiter held the old file's lock";
  ::close(newFile);
  waiter.join();
  EXPECT_TRUE(held);
}

} // namespace
} // namespace zarn
