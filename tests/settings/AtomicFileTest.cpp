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
  int makeTemporary(char* pattern, int suffixLength) override {
    temporary = FileCalls::makeTemporary(pattern, suffixLength);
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
    if (failRename) {
      errno = EXDEV;
      return -1;
    }
    return FileCalls::rename(from, to);
  }
  int unlink(const char* path) override {
    trace.push_back("unlink");
    return FileCalls::unlink(path);
  }

  bool noUnnamed = false;
  bool noLink = false;
  bool failSync = false;
  bool failRename = false;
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
  bool failRename = false;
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
  calls.failRename = c.failRename;
  const bool fails = c.failSync || c.failRename;
  EXPECT_EQ(writeFileAtomically(file, "[options]\nSpeed=150\n", calls), !fails);
  EXPECT_EQ(calls.trace, c.trace);
  EXPECT_EQ(readBytes(file), fails ? "[options]\nSpeed=50\n" : "[options]\nSpeed=150\n");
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
        // The name given for the rename goes again: no leftover, no new file.
        WritePath{"UnnamedFailedRename", false, false, false,
                  Trace{"create unnamed", "write", "sync", "link", "rename", "unlink", "close"},
                  true},
        WritePath{"NamedFailedRename", true, false, false,
                  Trace{"create unnamed", "create", "write", "sync", "rename", "unlink", "close"},
                  true},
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

// Only a temporary file that carries Zarn's mark, belongs to this user, is a
// plain file and is held by no running write is taken away: whatever the
// player keeps beside the settings stays, however its name looks.
TEST_F(AtomicFileTest, OnlyStaleMarkedTemporariesOfTheFileAreRemoved) {
  writeBytes(file, "[options]\n");
  const std::string cut = temporaryName(file, "Ab12Cd");   // cut short by a kill
  const std::string empty = temporaryName(file, "zz9XY0"); // killed before a byte
  const std::string held = temporaryName(file, "Held12");
  const std::string folder = temporaryName(file, "Dir123");
  const std::string link = temporaryName(file, "Link12");
  const std::string foreign = temporaryName(file, "Them12");
  const std::string otherFile = temporaryName(dir / "Other.ini", "Ab12Cd");
  // The look-alikes: a random part one longer, and as long as a marked name
  // but without the closing mark.
  const std::string longer = temporaryName(file, "Ab12Cd7");
  const std::string unclosed = longer.substr(0, longer.size() - 1);
  std::set<std::string> kept = {"Zarn.ini",
                                ".Zarn.ini.backup",
                                ".Zarn.ini.abc123",
                                ".Zarn.ini.old",
                                ".Zarn.ini.Ab12Cd",
                                ".Zarn.ini.XXXXXX",
                                "Zarn.ini.Ab12Cd",
                                cut.substr(1), // without the leading dot
                                cut + "~",
                                longer,
                                unclosed,
                                otherFile,
                                held,
                                folder,
                                link,
                                foreign,
                                "other.txt"};
  for (const std::string& name : kept) {
    if (name == folder) {
      fs::create_directory(dir / name);
    } else if (name == link) {
      fs::create_symlink(dir / "other.txt", dir / name);
    } else if (name != "Zarn.ini") {
      writeBytes(dir / name, "x");
    }
  }
  writeBytes(dir / cut, "[opt");
  writeBytes(dir / empty, "");
  // Another user's file is not ours to take, whatever its name. Only root
  // can make one to show it (as CI runs); for anyone else the file is theirs
  // and the clean-up may take it.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown((dir / foreign).c_str(), ::geteuid() + 4242, ::getegid()), 0);
  } else {
    kept.erase(foreign);
  }

  // A write in progress elsewhere holds its file locked.
  const int fd = ::open((dir / held).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  removeStaleTemporaries(file);
  ::close(fd);

  EXPECT_EQ(folderEntries(dir.path()), kept);
  EXPECT_EQ(readBytes(dir / "other.txt"), "x") << "a link's target stays";
  EXPECT_EQ(readBytes(dir / ".Zarn.ini.backup"), "x");
}

// The name of a write's temporary file is one no person would give a file:
// the clean-up's mark.
TEST_F(AtomicFileTest, AWritesTemporaryFileBearsTheMark) {
  struct Naming : TracedCalls {
    int link(int fd, const char* path) override {
      names.push_back(fs::path(path).filename().string());
      return TracedCalls::link(fd, path);
    }
    int makeTemporary(char* pattern, int suffixLength) override {
      const int fd = TracedCalls::makeTemporary(pattern, suffixLength);
      names.push_back(fs::path(pattern).filename().string());
      return fd;
    }
    std::vector<std::string> names;
  };
  for (const bool unnamed : {true, false}) {
    Naming naming;
    naming.noUnnamed = !unnamed;
    ASSERT_TRUE(writeFileAtomically(file, "[options]\n", naming));
    ASSERT_EQ(naming.names.size(), 1U);
    const std::string& name = naming.names[0];
    EXPECT_TRUE(isZarnTemporary(name, file)) << name;
    EXPECT_EQ(name.size(), temporaryName(file, "Ab12Cd").size()) << name;
    EXPECT_NE(name.find("zarn-"), std::string::npos) << name;
  }
  EXPECT_FALSE(isZarnTemporary(".Zarn.ini.abc123", file));
  EXPECT_FALSE(isZarnTemporary(temporaryName(file, "Ab12C_"), file));
}

} // namespace
} // namespace zarn
