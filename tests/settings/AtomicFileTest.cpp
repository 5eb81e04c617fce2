#include "settings/AtomicFile.h"

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/TempDir.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;
using test::folderEntries;
using test::readBytes;
using test::writeBytes;

// Makes the real calls and notes each one: the call and whether it went to
// the temporary file or elsewhere (the folder, synced after the rename).
class TracedCalls : public FileCalls {
public:
  int makeUnnamed(const char* folder, mode_t mode) override {
    trace.push_back("create unnamed");
    if (noUnnamed) {
      errno = EOPNOTSUPP;
      return -1;
    }
    temporary = FileCalls::makeUnnamed(folder, mode);
    return temporary;
  }
  int link(int fd, const char* path) override {
    note("link", fd);
    if (noLink) {
      errno = ENOENT; // as without /proc
      return -1;
    }
    return FileCalls::link(fd, path);
  }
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

  bool noUnnamed = false;
  bool noLink = false;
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
  fs::path file = dir / "Zarn.ini";
  TracedCalls calls;
};

struct WritePath {
  std::string name;
  bool noUnnamed = false;
  bool noLink = false;
  bool failSync = false;
  std::vector<std::string> trace;
};

void PrintTo(const WritePath& c, std::ostream* os) {
  *os << c.name;
}

class AtomicWritePaths : public AtomicFileTest, public ::testing::WithParamInterface<WritePath> {};

// The data reaches the disk before the rename, the folder is synced after it,
// and whatever fails leaves only the old file in the folder.
TEST_P(AtomicWritePaths, SyncBeforeRenameAndNothingLeftBehind) {
  const WritePath& c = GetParam();
  writeBytes(file, "[options]\nSpeed=50\n");
  calls.noUnnamed = c.noUnnamed;
  calls.noLink = c.noLink;
  calls.failSync = c.failSync;
  EXPECT_EQ(writeFileAtomically(file, "[options]\nSpeed=150\n", calls), !c.failSync);
  EXPECT_EQ(calls.trace, c.trace);
  EXPECT_EQ(readBytes(file), c.failSync ? "[options]\nSpeed=50\n" : "[options]\nSpeed=150\n");
  EXPECT_EQ(folderEntries(dir.path()), (std::set<std::string>{"Zarn.ini"}));
}

using Trace = std::vector<std::string>;

Trace joined(Trace first, const Trace& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

const Trace namedWrite = {"create", "write",       "sync",        "rename",
                          "close",  "sync folder", "close folder"};

INSTANTIATE_TEST_SUITE_P(
    Files, AtomicWritePaths,
    ::testing::Values(
        WritePath{"Unnamed", false, false, false,
                  Trace{"create unnamed", "write", "sync", "link", "rename", "close", "sync folder",
                        "close folder"}},
        WritePath{"UnnamedFailedSync", false, false, true,
                  Trace{"create unnamed", "write", "sync", "close"}},
        WritePath{"NamedWhereNoUnnamedFile", true, false, false,
                  joined({"create unnamed"}, namedWrite)},
        WritePath{"NamedFailedSync", true, false, true,
                  Trace{"create unnamed", "create", "write", "sync", "unlink", "close"}},
        WritePath{"NamedWhereTheUnnamedFileCannotBeLinked", false, true, false,
                  joined({"create unnamed", "write", "sync", "link", "close"}, namedWrite)}),
    [](const ::testing::TestParamInfo<WritePath>& param) { return param.param.name; });

TEST_F(AtomicFileTest, AReadOnlyFileIsNotReplaced) {
  writeBytes(file, "[options]\nSpeed=50\n");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  EXPECT_FALSE(writeFileAtomically(file, "[options]\nSpeed=150\n", calls));
  EXPECT_EQ(calls.trace, Trace{}) << "not even a temporary file is made";
  EXPECT_EQ(readBytes(file), "[options]\nSpeed=50\n");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);

  // The mode is what is kept, not a read-only flag of our own: a writable mode
  // of any shape is replaced and carried over.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(writeFileAtomically(file, "[options]\nSpeed=150\n"));
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

struct ModeCase {
  mode_t mode;
  uid_t user;
  std::vector<gid_t> groups;
  bool writable;
};

TEST(FileModeTest, TheBitsOfTheWritersClassDecide) {
  // The file belongs to user 1000 and group 100.
  const ModeCase cases[] = {
      {0644, 1000, {1000}, true},   {0444, 1000, {1000}, false}, {0464, 1000, {100}, false},
      {0464, 1001, {7, 100}, true}, {0646, 1001, {1001}, true},  {0664, 1001, {1001}, false},
      {0000, 0, {0}, false},        {0444, 0, {0}, false},       {0200, 0, {0}, true},
      {0004 | 0002, 0, {0}, true},
  };
  for (const ModeCase& c : cases) {
    EXPECT_EQ(modeAllowsWriting({c.mode, 1000, 100}, {c.user, c.groups}), c.writable)
        << std::oct << "mode " << c.mode << std::dec << " for user " << c.user;
  }
}

TEST_F(AtomicFileTest, OnlyStaleTemporariesOfTheFileAreRemoved) {
  writeBytes(file, "[options]\n");
  const std::set<std::string> kept = {"Zarn.ini",         ".Zarn.ini.Ab12C",  ".Zarn.ini.Ab12Cde",
                                      ".Zarn.ini.Ab_2Cd", "Zarn.ini.Ab12Cd",  ".Other.ini.Ab12Cd",
                                      ".Zarn.ini.Dir123", ".Zarn.ini.Link12", ".Zarn.ini.Held12",
                                      "other.txt"};
  for (const std::string& name : kept) {
    if (name == ".Zarn.ini.Dir123") {
      fs::create_directory(dir / name);
    } else if (name == ".Zarn.ini.Link12") {
      fs::create_symlink(dir / "other.txt", dir / name);
    } else if (name != "Zarn.ini") {
      writeBytes(dir / name, "x");
    }
  }
  writeBytes(dir / ".Zarn.ini.Ab12Cd", "[opt"); // cut short by a kill
  writeBytes(dir / ".Zarn.ini.zz9XY0", "");

  // A write in progress elsewhere holds its file locked.
  const int held = ::open((dir / ".Zarn.ini.Held12").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  removeStaleTemporaries(file);
  ::close(held);

  EXPECT_EQ(folderEntries(dir.path()), kept);
  EXPECT_EQ(readBytes(dir / "other.txt"), "x") << "a link's target stays";
}

} // namespace
} // namespace zarn
