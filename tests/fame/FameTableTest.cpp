/*
 * Checks a table of eight ranked scores: where a new entry goes, how names are cut, how the table
 * is read from and written to an ini file, and how entries of several writers are merged. Most
 * tests work on a real file in a temporary directory and compare all places at once as plain
 * arrays. For a merge the caller keeps the table as last read or written, the base, beside the
 * changed one, and hands over both with the list of its own changes.
 */
#include "fame/FameTable.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "settings/LockHolder.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

using Scores = std::array<std::int32_t, FameTable::Places>;
using Names = std::array<std::string, FameTable::Places>;

// Each test gets its own directory, and the ini file in it does not exist until a test writes or
// saves it.
class FameTableTest : public ::testing::Test {
protected:
  // A table of the players P1..P8 with the given scores, as read from a file.
  FameTable tableWith(const Scores& scores) {
    std::string text = "[fame]\n";
    for (std::size_t k = 0; k < scores.size(); ++k) {
      // Keys count from 1 and the array from 0, so scores[0] is written as Score1 beside Name1=P1.
      const std::string n = std::to_string(k + 1);
      text += "Name" + n + "=P" + n + "\nScore" + n + "=" + std::to_string(scores[k]) + "\n";
    }
    test::writeBytes(file, text);
    IniFile ini;
    EXPECT_TRUE(ini.open(file));
    FameTable table;
    table.load(ini);
    return table;
  }

  // Index 0 is the first place here, while FameTable::place counts from 1.
  static Scores scoresOf(const FameTable& table) {
    Scores out{};
    for (std::size_t k = 0; k < out.size(); ++k) {
      out[k] = table.places()[k].Score;
    }
    return out;
  }

  static Names namesOf(const FameTable& table) {
    Names out;
    for (std::size_t k = 0; k < out.size(); ++k) {
      out[k] = table.places()[k].Name;
    }
    return out;
  }

  // Must stay declared before file, whose initializer uses it.
  test::TempDir dir;
  std::filesystem::path file = dir / "Zarn.ini";
};

// Every case starts from a fresh table and checks the returned place, the whole order afterwards
// and the new minimum, so a wrong shift of the lower places shows as well as a wrong rank.
TEST_F(FameTableTest, InsertionTakesTheFirstPlaceTheScoreReaches) {
  const Scores ranked = {80, 70, 60, 50, 40, 30, 20, 10};
  const Names players = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"};
  struct Case {
    const char* what;
    Scores before;
    bool cleared;
    std::int32_t score;
    int place;
    Scores scores;
    Names names;
  };
  // The new entry goes above the first score that is not greater than it: 40 into 50, 40, 40, 30
  // takes place 2. By the same rule a 10 pushes out the older 10 in the last place, while a 9 gets
  // place 0 and leaves the table as it was.
  const Case cases[] = {
      {"equal score ranks above the older one",
       {50, 40, 40, 30, 0, 0, 0, 0},
       false,
       40,
       2,
       {50, 40, 40, 40, 30, 0, 0, 0},
       {"P1", "New", "P2", "P3", "P4", "P5", "P6", "P7"}},
      {"best score",
       ranked,
       false,
       100,
       1,
       {100, 80, 70, 60, 50, 40, 30, 20},
       {"New", "P1", "P2", "P3", "P4", "P5", "P6", "P7"}},
      {"last place",
       ranked,
       false,
       15,
       8,
       {80, 70, 60, 50, 40, 30, 20, 15},
       {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "New"}},
      {"tie with the last place",
       ranked,
       false,
       10,
       8,
       {80, 70, 60, 50, 40, 30, 20, 10},
       {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "New"}},
      {"below the last place", ranked, false, 9, 0, ranked, players},
      {"cleared table",
       ranked,
       true,
       1,
       1,
       {1, 0, 0, 0, 0, 0, 0, 0},
       {"New", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FameTable table = tableWith(c.before);
    if (c.cleared) {
      table.clear();
      // Clearing leaves empty names, unlike loading, which fills missing names with numbered
      // defaults.
      EXPECT_EQ(scoresOf(table), Scores{});
      EXPECT_EQ(namesOf(table), Names{});
    }
    EXPECT_EQ(table.insert(c.score, "New"), c.place);
    EXPECT_EQ(scoresOf(table), c.scores);
    EXPECT_EQ(namesOf(table), c.names);
    EXPECT_EQ(table.minScore(), c.scores.back());
  }
}

// The limit counts characters, not bytes. Cyrillic letters take two bytes each in UTF-8, so a cut
// at 20 bytes would end right after the first name. The blank that becomes the 20th character is
// kept. The second entry scores higher and therefore stands in place 1.
TEST_F(FameTableTest, NamesEnterCutTo20Characters) {
  FameTable table;
  table.insert(5, "Александр Сергеевич Пушкин");
  table.insert(6, "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(table.place(1).Name, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(table.place(2).Name, "Александр Сергеевич ");
}

// A missing name becomes its place number with a dot and a blank, a missing score 0. The text 0x10
// is read as hexadecimal 16, while abc is no number and gives 0. A name from the file is cut to 20
// characters too.
TEST_F(FameTableTest, LoadFallsBackToTheDefaultsKeyByKey) {
  test::writeBytes(file, "[fame]\nName3=Очень длинное имя игрока\nScore1=0x10\nScore2=abc\n");
  IniFile ini;
  ASSERT_TRUE(ini.open(file));
  FameTable table;
  table.load(ini);
  EXPECT_EQ(namesOf(table),
            (Names{"1. ", "2. ", "Очень длинное имя иг", "4. ", "5. ", "6. ", "7. ", "8. "}));
  EXPECT_EQ(scoresOf(table), (Scores{16, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(table.minScore(), 0);
}

// Opening succeeds although the file does not exist yet, and loading then gives the defaults. The
// entry with 120 moves them all down one place, so Name2 holds "1. " and the default "8. " drops
// out.
TEST_F(FameTableTest, SaveWritesTheScoresThenTheNames) {
  IniFile ini;
  ASSERT_TRUE(ini.open(file));
  FameTable table;
  table.load(ini);
  table.insert(120, "Вася");
  ASSERT_TRUE(table.save(ini));
  EXPECT_EQ(test::readBytes(file), "[fame]\n"
                                   "Score1=120\nScore2=0\nScore3=0\nScore4=0\n"
                                   "Score5=0\nScore6=0\nScore7=0\nScore8=0\n"
                                   "Name1=Вася\nName2=1. \nName3=2. \nName4=3. \n"
                                   "Name5=4. \nName6=5. \nName7=6. \nName8=7. \n");
}

TEST_F(FameTableTest, AFailedSaveReportsAndKeepsTheTable) {
  test::writeBytes(dir / "blocker", "");
  // The parent of this path is an ordinary file, so nothing can be created there. Opening still
  // succeeds; the error appears only when saving.
  const std::filesystem::path target = dir / "blocker" / "Zarn.ini";
  IniFile ini;
  ASSERT_TRUE(ini.open(target));
  FameTable table;
  table.insert(40, "Вася");
  const FameTable before = table;
  const IniFile::WriteResult result = table.save(ini);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.message, "Unable to write to " + target.string());
  EXPECT_EQ(table.places(), before.places());
}

// Two windows, each a process, entering their games into one file at once:
// the table ends as the best eight of all entries, whoever made them.
TEST_F(FameTableTest, EntriesOfTwoProcessesAtOnceAllRankInTheTable) {
  constexpr int Entries = 12;
  const int failed = test::inProcessesAtOnce(2, [this](int process) {
    IniFile ini;
    ini.open(file);
    FameTable table;
    table.load(ini);
    FameTable base = table;
    for (int k = 0; k < Entries; ++k) {
      // No score occurs twice: process 0 enters 0, 10 to 110 and process 1 enters 1, 11 to 111.
      // The best eight are thus the last four of each, 111 down to 80, with the names alternating.
      const std::int32_t score = 10 * k + process;
      FameChanges changes;
      // An entry that gets no place in this copy is not listed as a change, but the table is saved
      // all the same.
      if (table.insert(score, "P" + std::to_string(process)) > 0) {
        changes.entries.push_back({"P" + std::to_string(process), score});
      }
      if (!table.saveOver(ini, base, changes)) {
        return 1;
      }
      // The table just saved is the starting point of the next round; with an older base, this
      // process's own last save would look like a change made by another.
      base = table;
    }
    return 0;
  });
  EXPECT_EQ(failed, 0);
  IniFile ini;
  ASSERT_TRUE(ini.open(file));
  FameTable table;
  table.load(ini);
  EXPECT_EQ(scoresOf(table), (Scores{111, 110, 101, 100, 91, 90, 81, 80}));
  EXPECT_EQ(namesOf(table), (Names{"P1", "P0", "P1", "P0", "P1", "P0", "P1", "P0"}));
}

// The table written by another window since this one read it is the one
// this window's entry goes into; unchanged, this window's own table is
// written as it is, names and all.
TEST_F(FameTableTest, AnEntryGoesIntoTheTableOnDiskWhenAnotherWindowWroteIt) {
  IniFile mine;
  ASSERT_TRUE(mine.open(file));
  FameTable table;
  table.load(mine);
  const FameTable base = table;
  table.insert(50, "Мой ");

  IniFile other;
  ASSERT_TRUE(other.open(file));
  FameTable theirs;
  theirs.load(other);
  theirs.insert(60, "Их");
  ASSERT_TRUE(theirs.save(other));

  // The file now holds the 60 written by the other table, so the listed entry is ranked into what
  // is on disk and 50 comes second. The default names have been through the file and lost their
  // trailing blank, while the entry's name comes from the list and keeps it.
  ASSERT_TRUE(table.saveOver(mine, base, FameChanges{false, {{"Мой ", 50}}}));
  EXPECT_EQ(namesOf(table), (Names{"Их", "Мой ", "1.", "2.", "3.", "4.", "5.", "6."}));
  EXPECT_EQ(scoresOf(table), (Scores{60, 50, 0, 0, 0, 0, 0, 0}));

  // The second save has table as its base, which is what was written last. Reading the file again
  // would have cost the older entry its trailing blank.
  FameTable alone = table;
  alone.insert(55, "Сам ");
  ASSERT_TRUE(alone.saveOver(mine, table, FameChanges{false, {{"Сам ", 55}}}));
  EXPECT_EQ(namesOf(alone), (Names{"Их", "Сам ", "Мой ", "1.", "2.", "3.", "4.", "5."}))
      << "no one else wrote: this window's table, its blanks kept";
}

} // namespace
} // namespace zarn
