#include "settings/Settings.h"

#include <string>

#include <gtest/gtest.h>

#include "settings/TempDir.h"

namespace zarn {
namespace {

using test::readBytes;

class SettingsTest : public ::testing::Test {
protected:
  // Replaces the whole file first, so repeated calls in one test leave nothing over from the
  // previous text. EXPECT is used because the ASSERT form cannot stand in a function that returns
  // a value.
  IniFile openWith(std::string_view bytes) {
    test::writeBytes(file, bytes);
    IniFile ini;
    EXPECT_TRUE(ini.open(file));
    return ini;
  }

  test::TempDir dir;
  // Must stay below dir: members are initialized in declaration order, and this path is built from
  // it.
  std::filesystem::path file = dir / "Zarn.ini";
};

TEST_F(SettingsTest, NoFileGivesTheDefaults) {
  IniFile ini;
  ASSERT_TRUE(ini.open(file));
  const Settings s = LoadSettings(ini);
  EXPECT_EQ(s.InitialCell, 9);
  EXPECT_EQ(s.RealCell, 9);
  EXPECT_EQ(s.FieldSize, 30);
  EXPECT_EQ(s.TileFile, "zarn9.bmp");
  EXPECT_EQ(s.ActiveTileSet, 1);
  EXPECT_EQ(s.TileSetCount, 1);
  for (const TileSetEntry& alias : s.TileSets) {
    EXPECT_EQ(alias, (TileSetEntry{"Zarn", "zarn9.bmp", 9}));
  }
  EXPECT_TRUE(s.RusLang);
  EXPECT_EQ(s.Speed, 100);
}

TEST_F(SettingsTest, ReadsTheFileAndCutsNamesTo20Characters) {
  const IniFile ini = openWith("[options]\nRusLang=2\nFileCells=big.bmp\nSpeed=0x64\n"
                               "[alias]\nAlCount=2\nName1=Очень длинное название набора\n"
                               "File2=big.bmp\nSize2=16\n");
  const Settings s = LoadSettings(ini);
  EXPECT_TRUE(s.RusLang);
  EXPECT_EQ(s.Speed, 100);
  EXPECT_EQ(s.TileFile, "big.bmp");
  EXPECT_EQ(s.TileSetCount, 2);
  EXPECT_EQ(s.TileSets[0].Name, "Очень длинное назван");
  EXPECT_EQ(s.TileSets[1], (TileSetEntry{"Zarn", "big.bmp", 16}));
}

TEST_F(SettingsTest, OutOfRangeValuesAreBroughtToTheNearestSoundOne) {
  struct Case {
    std::string_view file;
    int (*get)(const Settings&);
    int expected;
  };
  const auto tileSetCount = +[](const Settings& s) { return s.TileSetCount; };
  const auto activeTileSet = +[](const Settings& s) { return s.ActiveTileSet; };
  const auto initialCell = +[](const Settings& s) { return s.InitialCell; };
  const auto realCell = +[](const Settings& s) { return s.RealCell; };
  const auto fieldSize = +[](const Settings& s) { return s.FieldSize; };
  const auto speed = +[](const Settings& s) { return s.Speed; };
  const auto size7 = +[](const Settings& s) { return s.TileSets[6].Size; };
  const Case cases[] = {
      {"[alias]\nAlCount=0\n", tileSetCount, 1},
      {"[alias]\nAlCount=-3\n", tileSetCount, 1},
      {"[alias]\nAlCount=51\n", tileSetCount, 50},
      {"[options]\nActiveAl=0\n", activeTileSet, 1},
      {"[options]\nActiveAl=2\n", activeTileSet, 1},
      {"[options]\nActiveAl=4\n[alias]\nAlCount=3\n", activeTileSet, 3},
      {"[options]\nActiveAl=2\n[alias]\nAlCount=3\n", activeTileSet, 2},
      {"[options]\nInitialCell=0\n", initialCell, 1},
      {"[options]\nInitialCell=5000\n", initialCell, MaxCellSide},
      {"[options]\nRealCell=-1\n", realCell, 1},
      {"[options]\nRealCell=1001\n", realCell, MaxCellSide},
      {"[options]\nPoleSquatre=0\n", fieldSize, 1},
      {"[options]\nPoleSquatre=0x7FFFFFFF\n", fieldSize, 1000},
      {"[options]\nSpeed=0\n", speed, 1},
      {"[options]\nSpeed=-100\n", speed, 1},
      {"[options]\nSpeed=fast\n", speed, 100},
      {"[options]\nSpeed=20\n", speed, 20},
      {"[alias]\nSize7=0\n", size7, 1},
      {"[alias]\nSize7=2000\n", size7, MaxCellSide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file));
    EXPECT_EQ(c.get(LoadSettings(openWith(c.file))), c.expected);
  }
}

TEST_F(SettingsTest, SaveFieldSetupWritesAll155KeysInOrder) {
  IniFile ini;
  ASSERT_TRUE(ini.open(file));
  Settings s;
  s.InitialCell = 16;
  s.RealCell = 14;
  s.FieldSize = 40;
  s.TileFile = "big.bmp";
  s.ActiveTileSet = 2;
  s.TileSetCount = 3;
  s.TileSets[1] = {"Большой", "big.bmp", 16};
  s.TileSets[2] = {"Third", "third.bmp", 12};
  s.TileSets[3] = {"Deleted", "old.bmp", 11}; // above TileSetCount, written all the same
  ASSERT_TRUE(SaveFieldSetup(ini, s));

  std::string expected = "[options]\nInitialCell=16\nRealCell=14\nPoleSquatre=40\n"
                         "FileCells=big.bmp\nActiveAl=2\n\n[alias]\nAlCount=3\n";
  for (int k = 1; k <= MaxTileSets; ++k) {
    const TileSetEntry& alias = s.TileSets[static_cast<std::size_t>(k - 1)];
    const std::string n = std::to_string(k);
    expected += "Name" + n + "=" + alias.Name + "\nFile" + n + "=" + alias.File + "\nSize" + n +
                "=" + std::to_string(alias.Size) + "\n";
  }
  EXPECT_EQ(readBytes(file), expected);

  IniFile again;
  ASSERT_TRUE(again.open(file));
  EXPECT_EQ(LoadSettings(again), s);
}

TEST_F(SettingsTest, SpeedAndLanguageAreWrittenOnTheirOwn) {
  IniFile ini = openWith("[options]\nSpeed=100\nRusLang=1\n");
  ASSERT_TRUE(SaveSpeed(ini, 150));
  ASSERT_TRUE(SaveRusLang(ini, false));
  EXPECT_EQ(readBytes(file), "[options]\nSpeed=150\nRusLang=0\n");
}

} // namespace
} // namespace zarn
