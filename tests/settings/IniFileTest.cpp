/*
 * Checks how settings are read from and written to an INI file, down to the exact bytes on disk.
 * Most tests put given bytes in a temporary folder, open them through IniFile, write a key and
 * compare the whole file with what is expected. A second reader on the same path shows what has
 * really reached the disk, apart from what the first object holds in memory. Further tests make
 * writes fail, let several writers share the file, and choose where the file lives.
 */
#include "settings/IniFile.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/resource.h>
#include <sys/stat.h>

#include "settings/AtomicFile.h"
#include "settings/LockHolder.h"
#include "settings/SettingsLocation.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;
using test::folderEntries;
using test::readBytes;
using test::writeBytes;

class IniFileTest : public ::testing::Test {
protected:
  // Puts the bytes on disk and opens them, so a later write by the returned object goes to the
  // same path the test reads back.
  IniFile openWith(std::string_view bytes) {
    writeBytes(file, bytes);
    IniFile ini;
    EXPECT_TRUE(ini.open(file));
    return ini;
  }

  // Opens a new object each time, so its answers come from the disk and not from values another
  // object still keeps in memory.
  IniFile reopened() const {
    IniFile ini;
    EXPECT_TRUE(ini.open(file));
    return ini;
  }

  // Must stay before file, which is built from it; its destruction ends the folder.
  test::TempDir dir;
  fs::path file = dir / "Zarn.ini";
};

// While alive, writes beyond `bytes` into any file fail as on a full disk. This
// works for root too, where a read-only folder would not stop a write.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write return an error, as a full disk does. It is set before the limit is lowered.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    // Only the soft limit is lowered. Without special rights a process cannot raise a lowered hard
    // limit again, and the destructor could not restore it.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    // Restored after the limit, so the default action is never in force while the low limit still
    // applies.
    std::signal(SIGXFSZ, oldHandler_);
  }
  // The limit and the handler belong to the whole process; a copy would restore them a second
  // time, possibly in the middle of another limit's life.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

// A value must be a whole 32-bit number after its outer blanks are dropped, otherwise the fallback
// is returned. A sign may stand before a hexadecimal prefix but not after it: "-$10" is -16,
// "0x-5" is refused. Too large a number is neither clamped nor wrapped, so 0x80000000 gives 77 and
// not the minimum. For a boolean, any number but 0 is true.
TEST_F(IniFileTest, IntegersAndBooleansFollowTheReadRules) {
  constexpr int Fallback = 77;
  constexpr int Max = std::numeric_limits<std::int32_t>::max();
  constexpr int Min = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::string_view value;
    int integer;  // readInteger with the fallback 77
    bool boolean; // readBool with the fallback false
  };
  const Case cases[] = {
      {"0x64", 100, true},
      {"0X1f", 31, true},
      {"$1F", 31, true},
      {"-5", -5, true},
      {"+7", 7, true},
      {" 42 ", 42, true},
      {"\t0\t", 0, false},
      {"007", 7, true},
      {"-0x10", -16, true},
      {"-$10", -16, true},
      {"2147483647", Max, true},
      {"-2147483648", Min, true},
      {"0x7FFFFFFF", Max, true},
      {"2", 2, true},
      {"0", 0, false},
      {"fast", Fallback, false},
      {"", Fallback, false},
      {"12abc", Fallback, false},
      {"1.5", Fallback, false},
      {"2147483648", Fallback, false},
      {"-2147483649", Fallback, false},
      {"0x80000000", Fallback, false},
      {"99999999999999999999", Fallback, false},
      {"0x", Fallback, false},
      {"$", Fallback, false},
      {"+", Fallback, false},
      {"- 5", Fallback, false},
      {"0x-5", Fallback, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Speed=" + std::string(c.value));
    const IniFile ini = openWith("[options]\nSpeed=" + std::string(c.value) + "\n");
    EXPECT_EQ(ini.readInteger("options", "Speed", Fallback), c.integer);
    EXPECT_EQ(ini.readBool("options", "Speed", false), c.boolean);
  }
  // With true as the fallback, an unreadable value and a missing key both give true, so the false
  // results above came from the fallback and not from a fixed answer.
  const IniFile ini = openWith("[options]\nSpeed=fast\n");
  EXPECT_TRUE(ini.readBool("options", "Speed", true));
  EXPECT_TRUE(ini.readBool("options", "RusLang", true));
  EXPECT_EQ(ini.readInteger("alias", "Speed", Fallback), Fallback);
  EXPECT_EQ(ini.readString("options", "FileCells", "zarn9.bmp"), "zarn9.bmp");
}

TEST_F(IniFileTest, RewritesAnExistingKeyInPlaceAndKeepsEveryOtherLine) {
  const std::string before = "; Zarn settings, edited by hand\n"
                             "\n"
                             "[options]\n"
                             "  speed = 50 \n"
                             "garbage without an equals sign\n"
                             "   ; indented comment\t\n"
                             "RusLang=1\n"
                             "\n"
                             "\n"
                             "[alias]\n"
                             "AlCount=1\n";
  IniFile ini = openWith(before);
  // Section and key are found regardless of case. The rewritten line keeps the key as spelled in
  // the file, "speed", but loses the blanks around it.
  ASSERT_TRUE(ini.writeInteger("OPTIONS", "SPEED", 150));

  std::string expected = before;
  const std::string old = "  speed = 50 ";
  expected.replace(expected.find(old), old.size(), "speed=150");
  EXPECT_EQ(readBytes(file), expected);
  EXPECT_EQ(reopened().readInteger("options", "Speed", 0), 150);
}

// The new line goes directly after the section's last key, ahead of the blank line and the comment
// that lead to the next section. It also takes the file's own line ending, here CR LF.
TEST_F(IniFileTest, NewKeyGoesAfterTheLastKeyOfItsSection) {
  IniFile ini =
      openWith("[options]\r\nSpeed=50\r\n\r\n; the tile sets\r\n[alias]\r\nAlCount=1\r\n");
  ASSERT_TRUE(ini.writeBool("options", "RusLang", false));
  ASSERT_TRUE(ini.writeString("alias", "Name1", "Zarn"));
  EXPECT_EQ(readBytes(file), "[options]\r\nSpeed=50\r\nRusLang=0\r\n\r\n; the tile sets\r\n"
                             "[alias]\r\nAlCount=1\r\nName1=Zarn\r\n");
}

TEST_F(IniFileTest, NewSectionGoesAtTheEndOfTheFile) {
  // The last line has no line end. One is added before the new section, along with a blank line;
  // otherwise the header would be glued to "Speed=50".
  IniFile ini = openWith("[options]\nSpeed=50");
  ASSERT_TRUE(ini.writeInteger("fame", "Score1", 10));
  EXPECT_EQ(readBytes(file), "[options]\nSpeed=50\n\n[fame]\nScore1=10\n");
}

TEST_F(IniFileTest, NamesMatchWithoutRegardToCaseAndTheFirstOneCounts) {
  IniFile ini =
      openWith("[OPTIONS]\nSPEED=50\nspeed=60\n[Fame]\nname1=Vasya\n[options]\nRusLang=0\n");
  EXPECT_EQ(ini.readInteger("options", "Speed", 0), 50);
  EXPECT_EQ(ini.readString("FAME", "NAME1", ""), "Vasya");
  // The second [options] is not searched, although it holds RusLang=0: the first section of that
  // name has no such key, so the fallback true is returned.
  EXPECT_TRUE(ini.readBool("options", "RusLang", true));

  // The write changes the same line that a read finds, the first SPEED, and leaves the later
  // duplicate at 60.
  ASSERT_TRUE(ini.writeInteger("options", "Speed", 70));
  EXPECT_EQ(readBytes(file),
            "[OPTIONS]\nSPEED=70\nspeed=60\n[Fame]\nname1=Vasya\n[options]\nRusLang=0\n");
}

TEST_F(IniFileTest, AnOlderWindows1251FileIsReadAndRewrittenAsUtf8) {
  // "Вася" and the comment "комментарий" in Windows-1251.
  IniFile ini = openWith("[fame]\nName1=\xC2\xE0\xF1\xFF\n"
                         "; \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\n");
  EXPECT_EQ(ini.readString("fame", "Name1", ""), "Вася");
  ASSERT_TRUE(ini.writeInteger("fame", "Score1", 5));
  // One write converts the whole file, the comment included. Converting the new line alone would
  // leave two encodings in one file.
  EXPECT_EQ(readBytes(file), "[fame]\nName1=Вася\nScore1=5\n; комментарий\n");
  EXPECT_EQ(reopened().readString("fame", "Name1", ""), "Вася");
}

TEST_F(IniFileTest, ARewrittenWindows1251FileStartsWithItsFirstLineAndNoMark) {
  // A mark in front of Windows-1251 bytes was wrong about them: it is dropped
  // with the conversion rather than decoded into the first line.
  for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
    SCOPED_TRACE(mark.empty() ? "without a mark" : "with a mark");
    IniFile ini = openWith(mark + "[fame]\nName1=\xC2\xE0\xF1\xFF\n");
    EXPECT_EQ(ini.readString("fame", "Name1", ""), "Вася");
    ASSERT_TRUE(ini.writeInteger("fame", "Score1", 5));
    EXPECT_EQ(readBytes(file), "[fame]\nName1=Вася\nScore1=5\n");
  }
}

TEST_F(IniFileTest, AByteOrderMarkIsReadOverAndKept) {
  IniFile ini = openWith("\xEF\xBB\xBF[options]\nSpeed=50\n");
  EXPECT_EQ(ini.readInteger("options", "Speed", 0), 50);
  ASSERT_TRUE(ini.writeInteger("options", "Speed", 150));
  // The mark is kept in a file that really is UTF-8, and it does not hide the section header that
  // follows it.
  EXPECT_EQ(readBytes(file), "\xEF\xBB\xBF[options]\nSpeed=150\n");
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFileWholeAndKeepsTheValueForTheNextWrite) {
  const std::string before = "[options]\nSpeed=50\n";
  IniFile ini = openWith(before);
  IniFile::WriteResult result;
  {
    // The 200-character value cannot fit in 64 bytes. The inner scope lifts the limit before the
    // next write, which has to succeed.
    const FileSizeLimit diskFull(64);
    result = ini.writeString("fame", "Name1", std::string(200, 'x'));
  }
  EXPECT_FALSE(result);
  EXPECT_EQ(result.message, "Unable to write to " + file.string());
  EXPECT_EQ(readBytes(file), before);
  // No temporary file stays behind after the failure.
  EXPECT_EQ(folderEntries(dir.path()), std::set<std::string>{"Zarn.ini"});

  // This call names only Speed, yet the file also gets the name whose write failed: a value that
  // could not be written is kept and goes out with the next successful write.
  ASSERT_TRUE(ini.writeInteger("options", "Speed", 150));
  const IniFile again = reopened();
  EXPECT_EQ(again.readString("fame", "Name1", ""), std::string(200, 'x'));
  EXPECT_EQ(again.readInteger("options", "Speed", 0), 150);
}

TEST_F(IniFileTest, AFileWhoseModeForbidsWritingFailsAsAnyFailedWrite) {
  const std::string before = "[options]\nSpeed=50\n";
  IniFile ini = openWith(before);
  // Replacing a file by renaming another over it needs rights on the folder, not on the file, so
  // the file's own mode has to be respected separately.
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  const IniFile::WriteResult result = ini.writeInteger("options", "Speed", 150);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.message, "Unable to write to " + file.string());
  EXPECT_EQ(result.error, EACCES) << "the reason goes with it";
  EXPECT_EQ(readBytes(file), before);
  EXPECT_EQ(folderEntries(dir.path()), std::set<std::string>{"Zarn.ini"});

  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  ASSERT_TRUE(ini.writeBool("options", "RusLang", false));
  // The refused 150 is written along with the new key once the mode allows it.
  EXPECT_EQ(readBytes(file), "[options]\nSpeed=150\nRusLang=0\n");
}

TEST_F(IniFileTest, OpeningRemovesWhatAKilledWriteLeftBehind) {
  writeBytes(file, "[options]\nSpeed=50\n");
  // A half-written temporary file, named the way the writer names its own. Opening removes it; the
  // backup below has a similar name but does not match, so it stays.
  writeBytes(dir / temporaryName(file, "q7Rt2x"), "[options]\nSpe");
  writeBytes(dir / ".Zarn.ini.backup", "[options]\nSpeed=20\n");
  const IniFile ini = reopened();
  EXPECT_EQ(ini.readInteger("options", "Speed", 0), 50);
  EXPECT_EQ(folderEntries(dir.path()), (std::set<std::string>{".Zarn.ini.backup", "Zarn.ini"}));
}

// Keys of a batch are written together. 99 alone would fit in 64 bytes, but the 200-character name
// does not, so neither arrives; both then go out with the next write, in their order in the batch.
TEST_F(IniFileTest, ABatchReachesTheFileWholeOrNotAtAll) {
  const std::string before = "[fame]\nScore1=1\n";
  IniFile ini = openWith(before);
  IniFile::Batch batch;
  batch.writeInteger("fame", "Score1", 99); // alone this would fit under the limit
  batch.writeString("fame", "Name1", std::string(200, 'y'));
  {
    const FileSizeLimit diskFull(64);
    EXPECT_FALSE(ini.write(batch));
  }
  EXPECT_EQ(readBytes(file), before);

  ASSERT_TRUE(ini.writeInteger("fame", "Score2", 7));
  EXPECT_EQ(readBytes(file), "[fame]\nScore1=99\nName1=" + std::string(200, 'y') + "\nScore2=7\n");
}

TEST_F(IniFileTest, WriteIntoAFolderThatCannotExistReportsTheFullFileName) {
  writeBytes(dir / "blocker", "not a folder");
  const fs::path target = dir / "blocker" / "zarn" / "Zarn.ini";
  IniFile ini;
  // Opening a path with no file succeeds and gives an empty set of keys; the trouble shows only
  // when something is written.
  ASSERT_TRUE(ini.open(target));
  const IniFile::WriteResult result = ini.writeBool("options", "RusLang", false);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "Unable to write to " + target.string());
  // The failed attempt neither creates a folder nor touches the plain file that is in the way.
  EXPECT_EQ(folderEntries(dir.path()), std::set<std::string>{"blocker"});
  EXPECT_EQ(readBytes(dir / "blocker"), "not a folder");
}

TEST_F(IniFileTest, FirstWriteCreatesTheFolderAndALinkStaysALink) {
  const fs::path fresh = dir / "config" / "zarn" / "Zarn.ini";
  IniFile ini;
  ASSERT_TRUE(ini.open(fresh));
  // Both missing levels, config and zarn, are made by the write; opening alone does not need them.
  ASSERT_TRUE(ini.writeInteger("options", "Speed", 150));
  EXPECT_EQ(readBytes(fresh), "[options]\nSpeed=150\n");

  fs::create_symlink(fresh, file);
  IniFile linked;
  ASSERT_TRUE(linked.open(file));
  // The write goes to the file the link points to. Replacing the path as given would put a plain
  // file where the link was and leave the target at 150.
  ASSERT_TRUE(linked.writeInteger("options", "Speed", 50));
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(readBytes(fresh), "[options]\nSpeed=50\n");
}

TEST_F(IniFileTest, NoValueOrNameCanAddALine) {
  IniFile ini = openWith("[fame]\nName1=A\n");
  // CR and LF each become one blank, so "Bob\r\n[options]" turns into "Bob", two blanks and
  // "[options]". The value stays on one line and cannot open a section.
  ASSERT_TRUE(ini.writeString("fame", "Name1", "Bob\r\n[options]\nSpeed=1"));
  EXPECT_EQ(readBytes(file), "[fame]\nName1=Bob  [options] Speed=1\n");

  // Names are refused where values are cleaned, because a changed name would be a different key.
  // Each pair would read back as something else: a second line, a shorter key, a header, a
  // comment, or a name whose blank is trimmed.
  const std::pair<std::string_view, std::string_view> badNames[] = {
      {"fame", "Name2\n[x]"}, {"fame", "Name2=1"}, {"fame]\n[x", "Name2"}, {"fame", "[Name2"},
      {"fame", ";Name2"},     {"fame", " Name2"},  {"fame", ""},           {"", "Name2"},
  };
  for (const auto& [section, key] : badNames) {
    SCOPED_TRACE(std::string(section) + "/" + std::string(key));
    EXPECT_FALSE(ini.writeString(section, key, "v"));
  }
  EXPECT_EQ(readBytes(file), "[fame]\nName1=Bob  [options] Speed=1\n");

  // A stray byte would make the whole file read as Windows-1251 next time.
  ASSERT_TRUE(ini.writeString("fame", "Name2", "Вася\xFF"));
  // Only Name2 was added, so the refused names were not kept for a later write, unlike values that
  // failed on the disk. The stray byte became U+FFFD, which keeps the file valid UTF-8.
  EXPECT_EQ(readBytes(file), "[fame]\nName1=Bob  [options] Speed=1\nName2=Вася\uFFFD\n");
  EXPECT_EQ(reopened().readString("fame", "Name2", ""), "Вася\uFFFD");
}

TEST_F(IniFileTest, StringsAreCutTo1023Characters) {
  std::string name;
  for (int i = 0; i < 1100; ++i) {
    name += "я";
  }
  const IniFile ini = openWith("[alias]\nName1=" + name + "\n");
  // The cut counts characters: 1023 letters of two bytes each are 2046 bytes, so no letter is
  // split.
  EXPECT_EQ(ini.readString("alias", "Name1", ""), name.substr(0, 1023 * 2));
}

TEST_F(IniFileTest, AnOversizedFileIsNeitherReadNorOverwritten) {
  const std::string head = "[options]\nSpeed=50\n";
  // Fills the file to exactly the largest size with one long comment line, which leaves Speed
  // readable. One more semicolon is then too much.
  const std::string largest = head + std::string(IniFile::MaxFileSize - head.size(), ';');
  EXPECT_EQ(openWith(largest).readInteger("options", "Speed", 100), 50);

  const std::string tooLarge = largest + ";";
  writeBytes(file, tooLarge);
  IniFile ini;
  EXPECT_FALSE(ini.open(file));
  EXPECT_NE(ini.openError().find(file.string()), std::string::npos);
  // After a refused open, reads give their fallbacks. Writes fail too, since writing from an empty
  // memory would wipe out a file that was never read.
  EXPECT_EQ(ini.readInteger("options", "Speed", 100), 100);
  EXPECT_FALSE(ini.writeInteger("options", "Speed", 150));
  EXPECT_EQ(readBytes(file), tooLarge);
}

// Two windows on one file, each opened before the other wrote: every write
// lands on the file as it is on disk, so neither loses the other's keys.
TEST_F(IniFileTest, TwoWindowsOnOneFileKeepEachOthersChanges) {
  writeBytes(file, "[options]\nRusLang=1\nSpeed=100\n");
  IniFile first = reopened();
  IniFile second = reopened();
  ASSERT_TRUE(first.writeBool("options", "RusLang", false));
  // The second window still remembers RusLang=1 from its opening, but writes only the key it
  // changed, so the first window's 0 stays on disk.
  ASSERT_TRUE(second.writeInteger("options", "Speed", 150));
  IniFile::Batch batch;
  batch.writeString("fame", "Name1", "Вася");
  batch.writeInteger("fame", "Score1", 40);
  // In the same way the first window, which read Speed=100, does not put that back over 150.
  ASSERT_TRUE(first.write(batch));
  ASSERT_TRUE(second.writeString("alias", "Name2", "Lines"));
  EXPECT_EQ(readBytes(file), "[options]\nRusLang=0\nSpeed=150\n\n"
                             "[fame]\nName1=Вася\nScore1=40\n\n[alias]\nName2=Lines\n");
  // A key both windows wrote holds the last write's value.
  ASSERT_TRUE(first.writeInteger("options", "Speed", 50));
  EXPECT_EQ(reopened().readInteger("options", "Speed", 0), 50);
  EXPECT_EQ(reopened().readString("alias", "Name2", ""), "Lines");
}

// A write that finds the lock taken waits for it: another window's write in
// progress ends soon, and both changes stand afterwards.
TEST_F(IniFileTest, AWriteWaitsForAnotherWritersLockAndKeepsItsChange) {
  writeBytes(file, "[options]\nSpeed=100\n");
  IniFile ini = reopened();
  // Holds the lock for 300 ms and changes the file through the callback meanwhile.
  test::LockHolder other(file, std::chrono::milliseconds(300), [this] {
    writeFileAtomically(file, "[options]\nSpeed=100\nRusLang=0\n");
  });
  // Makes sure the lock is really taken before the write starts; otherwise the write would have
  // nothing to wait for.
  ASSERT_TRUE(other.locked());
  ASSERT_TRUE(ini.writeInteger("options", "Speed", 150));
  // Both changes show that the file was read again after the wait. Content read before it would
  // lack RusLang=0.
  EXPECT_EQ(readBytes(file), "[options]\nSpeed=150\nRusLang=0\n");
}

// A lock that another program holds past the wait: the usual message, the
// file as it was, memory keeps the value, and the next write that gets the
// lock carries it, on top of what was written meanwhile.
TEST_F(IniFileTest, ALockHeldPastTheWaitFailsTheWriteAndTheNextWriteCarriesIt) {
  const std::string before = "[options]\nSpeed=100\n";
  writeBytes(file, before);
  IniFile ini = reopened();
  // Shortens the wait so that the expected failure comes quickly.
  ini.setLockWait(std::chrono::milliseconds(100));
  {
    // Given no time, it keeps the lock until the end of this scope, longer than the 100 ms wait.
    test::LockHolder other(file);
    ASSERT_TRUE(other.locked());
    const IniFile::WriteResult result = ini.writeBool("options", "RusLang", false);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message, "Unable to write to " + file.string());
    EXPECT_EQ(result.error, 0) << "no system call failed";
    EXPECT_EQ(readBytes(file), before);
    EXPECT_FALSE(ini.readBool("options", "RusLang", true)) << "memory keeps the value";
  }
  IniFile second = reopened();
  ASSERT_TRUE(second.writeInteger("options", "Speed", 150));
  // Writes the name and also the RusLang=0 that failed before. Speed stays at the 150 written in
  // between, since this object never changed that key.
  ASSERT_TRUE(ini.writeString("fame", "Name1", "Вася"));
  EXPECT_EQ(readBytes(file), "[options]\nSpeed=150\nRusLang=0\n\n[fame]\nName1=Вася\n");
  EXPECT_EQ(folderEntries(dir.path()), std::set<std::string>{"Zarn.ini"}) << "no lock file";
  // Carried once, it is done: another window's later change of that key
  // stands through this window's next write.
  ASSERT_TRUE(reopened().writeBool("options", "RusLang", true));
  // Had RusLang still been marked as unwritten, this write would turn the other window's 1 back
  // into 0.
  ASSERT_TRUE(ini.writeInteger("options", "Speed", 50));
  EXPECT_EQ(readBytes(file), "[options]\nSpeed=50\nRusLang=1\n\n[fame]\nName1=Вася\n");
}

// Two processes writing keys of their own into one file as fast as they can:
// every key of both is in the file afterwards.
TEST_F(IniFileTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int Writes = 60;
  writeBytes(file, "[options]\nSpeed=100\n");
  // Each process opens the file for itself and reports trouble by returning 1, because a failed
  // expectation in another process would not reach this one.
  const int failed = test::inProcessesAtOnce(2, [this](int process) {
    IniFile ini;
    if (!ini.open(file)) {
      return 1;
    }
    for (int n = 0; n < Writes; ++n) {
      // Names run from P0K0 to P1K59, so the processes never share a key and each missing one is a
      // lost write.
      const std::string key = "P" + std::to_string(process) + "K" + std::to_string(n);
      if (!ini.writeInteger("race", key, n)) {
        return 1;
      }
    }
    return 0;
  });
  EXPECT_EQ(failed, 0);
  const IniFile ini = reopened();
  int kept = 0;
  for (int process = 0; process < 2; ++process) {
    for (int n = 0; n < Writes; ++n) {
      kept +=
          ini.readInteger("race", "P" + std::to_string(process) + "K" + std::to_string(n), -1) == n;
    }
  }
  EXPECT_EQ(kept, 2 * Writes);
  EXPECT_EQ(ini.readInteger("options", "Speed", 0), 100);
  EXPECT_EQ(folderEntries(dir.path()), std::set<std::string>{"Zarn.ini"});
}

// A file in the working directory wins even when it is empty. Without one, an absolute XDG path is
// used, then .config under the home folder. A relative XDG path is ignored, as the XDG rules ask,
// and with neither value the working directory is used again. The values come in as arguments, so
// the environment of the test run plays no part.
TEST(SettingsLocationTest, WorkingDirectoryFirstThenTheUserConfigFolder) {
  test::TempDir withFile;
  test::writeBytes(withFile / "Zarn.ini", "");
  EXPECT_EQ(resolveSettingsFile(withFile.path(), "/cfg", "/home/u"), withFile / "Zarn.ini");

  test::TempDir without;
  struct Case {
    std::string_view xdg;
    std::string_view home;
    fs::path expected;
  };
  const Case cases[] = {
      {"/cfg", "/home/u", "/cfg/zarn/Zarn.ini"},
      {"", "/home/u", "/home/u/.config/zarn/Zarn.ini"},
      {"relative/cfg", "/home/u", "/home/u/.config/zarn/Zarn.ini"},
      {"", "", without / "Zarn.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("XDG_CONFIG_HOME=" + std::string(c.xdg) + " HOME=" + std::string(c.home));
    EXPECT_EQ(resolveSettingsFile(without.path(), c.xdg, c.home), c.expected);
  }
}

} // namespace
} // namespace zarn
