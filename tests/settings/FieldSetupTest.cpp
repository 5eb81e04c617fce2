/*
 * Checks the rules behind the field setup on plain Settings values, without a window or a program.
 * Most tests start from the same four-set table, make one change and compare the outcome with a
 * table of cases. A selected index counts from 0 like a list row, whereas ActiveTileSet counts
 * from 1. Scaling, choosing a set, refusing a board, deleting and appending are covered, and one
 * test saves to a real file to see what a deletion leaves there.
 */
#include "settings/FieldSetup.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "settings/TempDir.h"

namespace zarn {
namespace {

TileSetEntry set(const char* name, const char* file, int size) {
  return TileSetEntry{name, file, size};
}

// Four sets A..D, the third one in use.
Settings fourSets() {
  // The four sizes differ, so a wrong cell size in a result also tells which set was used by
  // mistake. Entries beyond the fourth keep their default contents.
  Settings s;
  s.TileSetCount = 4;
  s.ActiveTileSet = 3;
  s.TileSets[0] = set("A", "a.bmp", 9);
  s.TileSets[1] = set("B", "b.bmp", 16);
  s.TileSets[2] = set("C", "c.bmp", 8);
  s.TileSets[3] = set("D", "d.bmp", 12);
  return s;
}

TEST(ScaleRuleTest, RoundsToTheNearestAndHalvesToEven) {
  struct Case {
    int realCell;
    int initialCell;
    int percent;
  };
  // 1 of 8 is 12.5 percent and goes to the even 12, while 3 of 8 is 37.5 and goes to the even 38.
  // 10 of 9 is 111.1, simply the nearest.
  const Case shown[] = {{9, 9, 100}, {10, 9, 111}, {1, 8, 12}, {3, 8, 38}, {16, 16, 100}};
  for (const Case& c : shown) {
    EXPECT_EQ(scalePercent(c.realCell, c.initialCell), c.percent)
        << c.realCell << " of " << c.initialCell;
  }
  struct Back {
    int percent;
    int initialCell;
    int realCell;
  };
  // 50 percent of 9 is 4.5 and gives 4; 150 percent is 13.5 and gives 14. One percent of 9 gives
  // 0, so the scaling itself does not guard against an empty cell; fieldSetupError does.
  const Back applied[] = {{111, 9, 10}, {50, 9, 4}, {150, 9, 14}, {100, 16, 16}, {1, 9, 0}};
  for (const Back& c : applied) {
    EXPECT_EQ(scaledCell(c.percent, c.initialCell), c.realCell)
        << c.percent << " % of " << c.initialCell;
  }
}

// An index without a set behind it falls back to the first set, not to the one in use: the table
// starts with set 3 active, and index -1 ends with set 1.
TEST(ApplyFieldSetupTest, TakesTheChosenSetAndScalesItsCellSize) {
  struct Case {
    int selectedIndex;
    int percent;
    int activeTileSet;
    int initialCell;
    int realCell;
    const char* tileFile;
  };
  const Case cases[] = {
      {1, 100, 2, 16, 16, "b.bmp"},                               // 100 % of a 16-pixel set is 16
      {0, 111, 1, 9, 10, "a.bmp"},                                // 111 % of 9 is 9.99
      {2, 50, 3, 8, 4, "c.bmp"},    {-1, 150, 1, 9, 14, "a.bmp"}, // no selection: the first set
      {4, 100, 1, 9, 9, "a.bmp"}, // beyond TileSetCount: the first set
  };
  for (const Case& c : cases) {
    Settings s = fourSets();
    ApplyFieldSetup(s, {45, c.percent, c.selectedIndex});
    EXPECT_EQ(s.FieldSize, 45);
    EXPECT_EQ(s.ActiveTileSet, c.activeTileSet) << "index " << c.selectedIndex;
    EXPECT_EQ(s.InitialCell, c.initialCell) << "index " << c.selectedIndex;
    EXPECT_EQ(s.RealCell, c.realCell) << "index " << c.selectedIndex;
    EXPECT_EQ(s.TileFile, c.tileFile) << "index " << c.selectedIndex;
    // Applying copies the chosen set's values into the current options and leaves the table alone.
    EXPECT_EQ(s.TileSets, fourSets().TileSets);
  }
}

// The board's side is the field size times the cell size after rounding, and at most 10000 pixels
// pass. At 112 percent, 1000 cells of 10 pixels just fit; at 117 percent the cell rounds to 11 and
// 11000 is refused. A cell also has limits of its own: 10 cells of 640 pixels make only 6400, yet
// are refused.
TEST(FieldSetupErrorTest, RefusesBoardsThatCannotBeBuilt) {
  struct Case {
    int fieldSize;
    int percent;
    int selectedIndex;
    const char* named; // nullptr: accepted
  };
  Settings s = fourSets();
  s.TileSets[3].Size = 600; // only a hand-edited file has such a set
  const Case cases[] = {
      {1000, 100, 0, nullptr},  // 9000 pixels
      {1000, 112, 0, nullptr},  // 10.08 rounds to 10: exactly 10000 pixels
      {1000, 117, 0, "11000"},  // 10.53 rounds to 11
      {1000, 150, 0, "14000"},  // the message names the size
      {10, 1000, 1, nullptr},   // 160-pixel cells, 1600 pixels
      {1000, 5, 0, "0 pixels"}, // 0.45 of a pixel
      {10, 6, 0, nullptr},      // 0.54 rounds to one pixel
      {30, 100, 3, "600"},      // a sheet cell no tile may have
      {9, 100, 0, "9 x 9"},     // below the smallest field
      {10, 700, 1, nullptr},    // a 112-pixel cell is fine...
      {10, 4000, 1, "640"},     // ...a 640-pixel one is not
  };
  for (const Case& c : cases) {
    const std::optional<std::string> error =
        fieldSetupError(s, {c.fieldSize, c.percent, c.selectedIndex});
    if (c.named == nullptr) {
      // The streamed text is evaluated only when the check fails, that is when there is an error
      // to dereference.
      EXPECT_FALSE(error) << c.fieldSize << " cells at " << c.percent << " %: " << *error;
    } else {
      // ASSERT leaves the test when there is no error, so the next line never dereferences an
      // empty optional.
      ASSERT_TRUE(error) << c.fieldSize << " cells at " << c.percent << " %";
      EXPECT_NE(error->find(c.named), std::string::npos) << *error;
    }
  }
}

TEST(DeleteTileSetTest, MovesTheSetsBelowUpAndKeepsTheOldLastEntry) {
  struct Case {
    int tileSetCount;
    int selectedIndex;
    bool deleted;
    // Read {0, 2, 3, 3, 4} as A, C, D, D and the untouched fifth entry: B is gone, C and D moved
    // up, and D's old slot was not cleared.
    std::array<int, 5> from; // which original entry each of entries 1..5 holds afterwards
  };
  const Case cases[] = {
      {4, 0, true, {1, 2, 3, 3, 4}},  // first
      {4, 1, true, {0, 2, 3, 3, 4}},  // middle
      {4, 3, true, {0, 1, 2, 3, 4}},  // last: only the count changes
      {1, 0, false, {0, 1, 2, 3, 4}}, // the only set offered
      {4, -1, false, {0, 1, 2, 3, 4}}, {3, 3, false, {0, 1, 2, 3, 4}}, // above TileSetCount
  };
  for (const Case& c : cases) {
    Settings s = fourSets();
    s.TileSetCount = c.tileSetCount;
    const Settings before = s;
    EXPECT_EQ(DeleteTileSet(s, c.selectedIndex), c.deleted) << "index " << c.selectedIndex;
    EXPECT_EQ(s.TileSetCount, c.deleted ? c.tileSetCount - 1 : c.tileSetCount);
    // Any successful deletion makes the first set active, whichever set was removed; a refused one
    // changes nothing.
    EXPECT_EQ(s.ActiveTileSet, c.deleted ? 1 : before.ActiveTileSet);
    for (std::size_t i = 0; i < c.from.size(); ++i) {
      EXPECT_EQ(s.TileSets[i], before.TileSets[static_cast<std::size_t>(c.from[i])])
          << "index " << c.selectedIndex << ", entry " << i + 1;
    }
  }
}

// The file keeps an entry above AlCount: after B is deleted the count is 3, yet number 4 is still
// written with D's old data.
TEST(DeleteTileSetTest, SaveWritesTheOldLastEntryUnderItsOldNumber) {
  test::TempDir dir;
  IniFile ini;
  ASSERT_TRUE(ini.open(dir / "Zarn.ini"));
  Settings s = fourSets();
  ASSERT_TRUE(DeleteTileSet(s, 1));
  ASSERT_TRUE(SaveFieldSetup(ini, s));

  IniFile written;
  ASSERT_TRUE(written.open(dir / "Zarn.ini"));
  EXPECT_EQ(written.readInteger("alias", "AlCount", 0), 3);
  EXPECT_EQ(written.readString("alias", "Name2", ""), "C");
  EXPECT_EQ(written.readString("alias", "Name3", ""), "D");
  EXPECT_EQ(written.readString("alias", "Name4", ""), "D");
  EXPECT_EQ(written.readString("alias", "File4", ""), "d.bmp");
  EXPECT_EQ(written.readInteger("alias", "Size4", 0), 12);
  EXPECT_EQ(written.readInteger("options", "ActiveAl", 0), 1);
}

TEST(AppendTileSetTest, AppendsWithANameOfAtMost20Characters) {
  // The first 20 characters, not bytes, are kept, and the name as stored is returned so that a
  // caller can show the same text. The file name is taken as given, with its leading space and
  // folders.
  Settings s = fourSets();
  const std::optional<std::string> stored =
      AppendTileSet(s, "Большой набор картинок 2024", " ../far/sheet.bmp", 16);
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, "Большой набор картин");
  EXPECT_EQ(s.TileSetCount, 5);
  EXPECT_EQ(s.TileSets[4], (TileSetEntry{"Большой набор картин", " ../far/sheet.bmp", 16}));
  // A new set does not become the active one.
  EXPECT_EQ(s.ActiveTileSet, 3);
}

TEST(AppendTileSetTest, AFullTableTakesNothing) {
  Settings s = fourSets();
  s.TileSetCount = MaxTileSets;
  const Settings before = s;
  // An empty result tells the caller that nothing was stored; the wording for the user comes from
  // a separate function.
  EXPECT_FALSE(AppendTileSet(s, "E", "e.bmp", 9));
  EXPECT_EQ(s, before);
  EXPECT_NE(tileSetTableFullMessage().find("50"), std::string::npos);
}

} // namespace
} // namespace zarn
