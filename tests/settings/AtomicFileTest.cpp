#include "settings/AtomicFile.h"

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/TempDir.h"

namespace zarn {
namespace {

using test::folderEntries;
using test::readBytes;
using test::writeBytes;

// Makes the real calls and notes each one: the call and whether it went to
// the temporary file or elsewhere (the folder, synced after the rename).
class TracedCalls : public FileCalls {
public:
  int makeTemporary(char* pattern) override {
    temporary = FileCalls::makeTemporary(pattern);
    trace.push_back("create");
    return temporary;
  }
  ssize_t write(int fd, const char* data, std::size_t size) override {
    note("write", fd);
    return FileCalls::write(fd, data, size);
  }
  int sync(int fd) override {
    note("sync", fd);
    if (failSync && fd == temporary) {
      errno = EIO;
      return -1;
    }
    return FileCalls::sync(fd);
  }
  int close(int fd) override {
    note("close", fd);
    if (fd == temporary) {
      temporary = -1; // the folder may get the same number next
    }
    return FileCalls::close(fd);
  }
  int rename(const char* from, const char* to) override {
    trace.push_back("rename");
    return FileCalls::rename(from, to);
  }
  int unlink(const char* path) override {
    trace.push_back("unlink");
    return FileCalls::unlink(path);
  }

  bool failSync = false;
  std::vector<std::string> trace;

private:
  void note(const char* call, int fd) {
    trace.push_back(std::string(call) + (fd == temporary ? "" : " folder"));
  }
  int temporary = -1;
};

class AtomicFileTest : public ::testing::Test {
protected:
  test::TempDir dir;
  std::filesystem::path file = dir / "Zarn.ini";
  TracedCalls calls;
};

TEST_F(AtomicFileTest, DataReachesTheDiskBeforeTheRenameAndTheRenameAfterIt) {
  writeBytes(file, "[options]\nSpeed=50\n");
  ASSERT_TRUE(writeFileAtomically(file, "[options]\nSpeed=150\n", calls));
  EXPECT_EQ(calls.trace, (std::vector<std::string>{"create", "write", "sync", "close", "rename",
                                                   "sync folder", "close folder"}));
  EXPECT_EQ(readBytes(file), "[options]\nSpeed=150\n");
}

TEST_F(AtomicFileTest, AFailedSyncReplacesNothing) {
  writeBytes(file, "[options]\nSpeed=50\n");
  calls.failSync = true;
  EXPECT_FALSE(writeFileAtomically(file, "[options]\nSpeed=150\n", calls));
  EXPECT_EQ(calls.trace, (std::vector<std::string>{"create", "write", "sync", "close", "unlink"}));
  EXPECT_EQ(readBytes(file), "[options]\nSpeed=50\n");
  EXPECT_EQ(folderEntries(dir.path()), (std::set<std::string>{"Zarn.ini"}));
}

} // namespace
} // namespace zarn
