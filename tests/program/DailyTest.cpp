// The daily game's calendar, seeds and table: what every machine must agree on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fame/DailyTable.h"
#include "program/DailyPlaceText.h"
#include "program/DailyRules.h"
#include "program/KeptGames.h"
#include "program/RecordingStore.h"
#include "settings/IniFile.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

// Fixed constants: a build, a compiler or a library that drew other seeds
// would give its players other daily games. Changing them takes a new
// version of the daily rules.
TEST(DailySeed, TheSeedsOfADayAreFixedConstants) {
  // Ties the constants to rules version 1: raising DailyRules::Version stops the build here until
  // the seeds below are replaced.
  static_assert(DailyRules::Version == 1, "new rules: the table below is theirs to fix anew");
  const struct {
    // The decimal digits of the date are year, month and day, so 20261224 is 2026-12-24.
    std::int32_t date;
    std::uint32_t round;
    std::uint32_t seed;
  } cases[] = {
      {20261224, 0, 2352424994u}, {20261224, 1, 294646250u},  {20261224, 2, 1299649555u},
      {20261225, 0, 3790685136u}, {20261225, 1, 1553819039u}, {20261225, 2, 2116379361u},
      {19700101, 0, 1746748864u}, {19700101, 1, 362112213u},  {19700101, 2, 3048423983u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dailySeed(c.date, c.round), c.seed) << c.date << " round " << c.round;
  }
  // Worked out by the compiler too, so a constant-evaluated seed agrees.
  static_assert(dailySeed(20261224, 0) == 2352424994u);
}

// A text must have the exact shape of four, two and two digits with hyphens and name a real day
// from 1970 on. 2000 is a leap year because 400 divides it. 1900 is not, since 100 divides it and
// 400 does not.
TEST(DailyDate, OnlyDaysThatExistAreRead) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"2026-12-24", true},  {"2024-02-29", true},  {"2000-02-29", true},  {"1970-01-01", true},
      {"9999-12-31", true},  {"2026-02-29", false}, {"1900-02-29", false}, {"2026-13-01", false},
      {"2026-00-10", false}, {"2026-04-31", false}, {"2026-12-00", false}, {"1969-12-31", false},
      {"2026-1-01", false},  {"2026/12/24", false}, {"+026-12-24", false}, {"2026-12-24 ", false},
      {"", false},           {"20261224", false},   {"2026-12-2x", false},
  };
  for (const auto& c : cases) {
    const auto date = parseDailyDate(c.text);
    EXPECT_EQ(date.has_value(), c.ok) << c.text;
    // The round trips run for accepted dates alone, since an empty optional must not be
    // dereferenced. Formatting has to give back the same text, and the day number has to lead back
    // to the same date.
    if (date) {
      EXPECT_EQ(formatDailyDate(*date), c.text);
      EXPECT_EQ(dateOfDay(dayNumber(*date)), *date) << c.text;
    }
  }
}

// A UTC day has 86400 seconds, so 86399 is still the first day and 86400 begins the second. Second
// -1 guards the rounding: plain integer division would give day 0, but the moment belongs to the
// day before.
TEST(DailyDate, TheUtcDayOfAMoment) {
  const struct {
    std::int64_t seconds;
    const char* date;
  } cases[] = {
      {0, "1970-01-01"},         {86399, "1970-01-01"},      {86400, "1970-01-02"},
      {951782400, "2000-02-29"}, {1798156799, "2026-12-24"}, {1798156800, "2026-12-25"},
      {-1, "1969-12-31"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatDailyDate(dateOfSeconds(c.seconds)), c.date) << c.seconds;
  }
}

// The text must be a day that parseDailyDate accepts, because the result is dereferenced
// unchecked.
DailyDate day(const char* text) {
  return *parseDailyDate(text);
}

TEST(DailyTable, EachDayRanksItsOwnEightAndItsGamesMoveWithTheirEntries) {
  DailyTable table;
  // insert returns the place taken, counted from 1.
  EXPECT_EQ(table.insert(day("2026-12-24"), 50, "Ann"), 1);
  // setGame addresses a place and not an entry, so it has to follow its own insert before another
  // one moves the places.
  table.setGame(day("2026-12-24"), 1, "game-000001.zarn");
  // 70 ranks above 50 and pushes Ann to place 2. Her game must move with her, because the next
  // setGame writes to place 1 again.
  EXPECT_EQ(table.insert(day("2026-12-24"), 70, "Bob"), 1);
  table.setGame(day("2026-12-24"), 1, "game-000002.zarn");
  // The 23rd has its own table, so 10 comes first there although the 24th holds 70 and 50.
  EXPECT_EQ(table.insert(day("2026-12-23"), 10, "Cy"), 1);
  // A name with a path is no game of the recordings folder.
  table.setGame(day("2026-12-23"), 1, "../Zarn.ini");

  const FameTable fame = table.fameOf(day("2026-12-24"));
  EXPECT_EQ(fame.place(1), (FameEntry{"Bob", 70}));
  EXPECT_EQ(fame.place(2), (FameEntry{"Ann", 50}));
  EXPECT_EQ(fame.place(3), (FameEntry{"", 0}));
  // With free places left the lowest score is 0.
  EXPECT_EQ(fame.minScore(), 0);

  const std::vector<DailyDay> days = table.recent(day("2026-12-24"));
  ASSERT_EQ(days.size(), 2U);
  EXPECT_EQ(days[0].date, day("2026-12-24")) << "the newest day first";
  EXPECT_EQ(days[0].places[0].game, "game-000002.zarn");
  EXPECT_EQ(days[0].places[1].game, "game-000001.zarn");
  // The refused path leaves Cy's place without a game, and games() below skips it.
  EXPECT_EQ(days[1].places[0].game, "");
  EXPECT_EQ(table.games(), (std::vector<std::string>{"game-000002.zarn", "game-000001.zarn"}));

  // Thirty days on, the 24th has gone from the view; the day that takes its
  // slot replaces it.
  EXPECT_EQ(table.recent(day("2027-01-22")).size(), 1U);
  // The view is thirty days long and includes the day asked for. On 2027-01-22 it begins with
  // 2026-12-24, which is 29 days earlier; one day later that day is 30 days back and drops out.
  EXPECT_EQ(table.recent(day("2027-01-23")).size(), 0U);
  EXPECT_EQ(table.insert(day("2027-01-23"), 5, "Dee"), 1);
  // The replaced day now reads as an empty table, and its two games leave the list of games as
  // well.
  EXPECT_EQ(table.fameOf(day("2026-12-24")).place(1).Score, 0);
  EXPECT_EQ(table.games(), std::vector<std::string>{});
}

TEST(DailyTable, TheSettingsFileKeepsEveryDayInItsOwnSlot) {
  test::TempDir dir;
  // The file claims the 24th under Day1 with a score of 99, which would lead the table if the slot
  // were believed.
  test::writeBytes(dir / "Zarn.ini", "[daily]\nDay1=20261224\nScore1_1=99\n");
  IniFile ini;
  ASSERT_TRUE(ini.open(dir / "Zarn.ini"));
  DailyTable table;
  table.insert(day("2026-12-24"), 70, "Bob");
  table.setGame(day("2026-12-24"), 1, "game-000002.zarn");
  // Ann comes after setGame and below Bob, so his game stays at place 1 and hers is empty.
  table.insert(day("2026-12-24"), 40, "Ann");
  table.insert(day("2026-12-20"), 30, "Cy");
  // saveDay writes the one day it is given, so the two days need two calls.
  ASSERT_TRUE(table.saveDay(ini, day("2026-12-24")));
  ASSERT_TRUE(table.saveDay(ini, day("2026-12-20")));

  // A fresh IniFile and a fresh table make sure that the values come from the file and not from
  // memory.
  IniFile again;
  ASSERT_TRUE(again.open(dir / "Zarn.ini"));
  DailyTable read;
  read.load(again);
  const auto days = read.recent(day("2026-12-24"));
  ASSERT_EQ(days.size(), 2U);
  EXPECT_EQ(test::placeText(days[0].places[0]), test::placeText("Bob", 70, "game-000002.zarn"));
  EXPECT_EQ(test::placeText(days[0].places[1]), test::placeText("Ann", 40, ""));
  EXPECT_EQ(test::placeText(days[1].places[0]), test::placeText("Cy", 30, ""));
  // The hand-made Day1 is not the 24th's slot, and is ignored.
  EXPECT_EQ(read.fameOf(day("2026-12-24")).place(3).Score, 0);
}

TEST(KeptGames, EveryPlaceFindsItsOwnGameAndOnlyAKeptOne) {
  FameTable fame;
  fame.clear();
  fame.set(1, {"Ann", 90});
  fame.set(2, {"Ann", 90});
  fame.set(3, {"Bob", 50});
  fame.set(4, {"Cy", 40});
  const auto entry = [](const char* name, std::int32_t score) {
    return std::optional<FameEntry>(FameEntry{name, score});
  };
  // The games are out of number order on purpose, and the last has no entry. The choice must
  // therefore rest on the number and the entry, not on the position in the list.
  const std::vector<StoredGame> games{{3, "game-000003.zarn", entry("Ann", 90)},
                                      {7, "game-000007.zarn", entry("Ann", 90)},
                                      {5, "game-000005.zarn", entry("Bob", 50)},
                                      {6, "game-000006.zarn", std::nullopt}};
  // Ann stands twice with 90. A newer score ranks above an equal older one, so place 1 gets game 7
  // and place 2 gets the next lower, game 3.
  EXPECT_EQ(gameOfPlace(games, fame, 1), "game-000007.zarn") << "the newer of two alike";
  EXPECT_EQ(gameOfPlace(games, fame, 2), "game-000003.zarn");
  EXPECT_EQ(gameOfPlace(games, fame, 3), "game-000005.zarn");
  EXPECT_EQ(gameOfPlace(games, fame, 4), std::nullopt) << "no recording of Cy's game";
  // Place 5 is empty and must not be matched with game 6, which has no entry either.
  EXPECT_EQ(gameOfPlace(games, fame, 5), std::nullopt) << "an empty place";
  EXPECT_EQ(gameOfPlace(games, fame, 9), std::nullopt);
}

TEST(KeptGames, ADailyGameStaysPastTheLatestTwenty) {
  std::vector<StoredGame> games;
  for (std::uint64_t n = 1; n <= 25; ++n) {
    // Adding 10 keeps the names at two final digits: game 1 is game-000011.zarn and game 25 is
    // game-000035.zarn.
    games.push_back({n, "game-0000" + std::to_string(10 + n) + ".zarn", std::nullopt});
  }
  FameTable fame;
  // The latest twenty are games 6 to 25, named 16 to 35. Of the remaining 11 to 15 the list of
  // daily games holds 12, so four go, newest first. The games carry no entry, so the fame table
  // keeps none of them.
  const auto gone = gamesToDelete(games, fame, {"game-000012.zarn"});
  EXPECT_EQ(gone, (std::vector<std::string>{"game-000015.zarn", "game-000014.zarn",
                                            "game-000013.zarn", "game-000011.zarn"}));
}

TEST(KeptGames, ACopyIsWholeAndAFailureSaysWhy) {
  test::TempDir dir;
  test::writeBytes(dir / "game.zarn", "# recording\ntick 5\n");
  std::string error;
  // The folder "shared" does not exist yet, so the copy has to create it.
  ASSERT_TRUE(copyGame(dir / "game.zarn", dir / "shared" / "copy.zarn", false, error)) << error;
  EXPECT_EQ(test::readBytes(dir / "shared" / "copy.zarn"), "# recording\ntick 5\n");
  EXPECT_FALSE(copyGame(dir / "missing.zarn", dir / "copy2.zarn", false, error));
  EXPECT_NE(error.find("missing.zarn"), std::string::npos);
  EXPECT_FALSE(copyGame(dir / ".", dir / "copy3.zarn", false, error)) << "a folder is no recording";
  // In the player's language, the system's reason included.
  struct Case {
    std::filesystem::path to;
    std::string russian;
    std::string english;
  };
  // The first target lies below a regular file, which cannot serve as a folder. The second relies
  // on Linux refusing a new file in /proc.
  const Case cases[] = {
      {dir / "game.zarn" / "copy.zarn", "такой папки нет", "there is no such folder"},
      {"/proc/saved.zarn", "нет прав на этот файл или папку",
       "there is no permission for this file or folder"},
  };
  for (const Case& c : cases) {
    for (const bool russian : {true, false}) {
      EXPECT_FALSE(copyGame(dir / "game.zarn", c.to, russian, error));
      // The message is the target's path, a colon and the reason; the language changes the reason
      // alone.
      EXPECT_EQ(error, c.to.string() + ": " + (russian ? c.russian : c.english));
    }
  }
}

} // namespace
} // namespace zarn
