#include "settings/LeagueSettings.h"

#include <set>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "settings/TempDir.h"

namespace zarn {
namespace {

TEST(LeagueSettingsTest, AddressesTheGameSendsTo) {
  struct Case {
    const char* address;
    bool good;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080", true},
      {"https://league.example.org", true},
      {"https://league.example.org/zarn/", true},
      {"http://[::1]:8080/", true},
      {"", false},
      {"league.example.org", false},
      {"ftp://league.example.org", false},
      {"http://", false},
      {"http:///v1", false},
      {"http://user:secret@league.example.org", false},
      {"http://league.example.org/?key=1", false},
      {"http://league.example.org/#top", false},
      {"http://league example.org", false},
      {"http://league.example.org:0", false},
      {"http://league.example.org:65536", false},
      {"http://league.example.org:80a", false},
      {"http://league.example.org:", false},
      {"http://лига.рф", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isLeagueServer(c.address), c.good) << c.address;
  }
  EXPECT_FALSE(isLeagueServer("http://a/" + std::string(MaxLeagueServer, 'x')));
}

TEST(LeagueSettingsTest, KeysAreSixtyFourHexDigitsEachFresh) {
  std::set<std::string> keys;
  for (int k = 0; k < 16; ++k) {
    const std::optional<std::string> key = makeLeagueKey();
    ASSERT_TRUE(key);
    EXPECT_TRUE(isLeagueKey(*key)) << *key;
    keys.insert(*key);
  }
  EXPECT_EQ(keys.size(), 16u);
  EXPECT_FALSE(isLeagueKey(std::string(63, 'a')));
  EXPECT_FALSE(isLeagueKey(std::string(65, 'a')));
  EXPECT_FALSE(isLeagueKey(std::string(63, 'a') + "g"));
}

TEST(LeagueSettingsTest, OffWithoutAnAddressUntilChosen) {
  test::TempDir dir;
  IniFile ini;
  ASSERT_TRUE(ini.open(dir / "Zarn.ini"));
  EXPECT_EQ(loadLeagueSettings(ini), LeagueSettings{});
  ASSERT_TRUE(saveLeagueChoice(ini, "http://127.0.0.1:9", true));
  IniFile again;
  ASSERT_TRUE(again.open(dir / "Zarn.ini"));
  EXPECT_EQ(loadLeagueSettings(again), (LeagueSettings{"http://127.0.0.1:9", true, ""}));
}

TEST(LeagueSettingsTest, TheFirstUseMakesTheKeyAndKeepsIt) {
  test::TempDir dir;
  const std::filesystem::path file = dir / "Zarn.ini";
  test::writeBytes(file, "[options]\nSpeed=70\n");
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  IniFile ini;
  ASSERT_TRUE(ini.open(file));
  const std::optional<std::string> key = leagueKey(ini);
  ASSERT_TRUE(key);
  EXPECT_TRUE(isLeagueKey(*key));
  EXPECT_EQ(leagueKey(ini), key);
  IniFile again;
  ASSERT_TRUE(again.open(file));
  EXPECT_EQ(loadLeagueSettings(again).Key, *key);
  EXPECT_EQ(again.readInteger("options", "Speed", 0), 70);
  // The file holds a secret now: its owner alone may read it.
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(LeagueSettingsTest, AKeyAnotherWindowMadeFirstWins) {
  test::TempDir dir;
  const std::filesystem::path file = dir / "Zarn.ini";
  IniFile mine;
  ASSERT_TRUE(mine.open(file));
  IniFile theirs;
  ASSERT_TRUE(theirs.open(file));
  const std::optional<std::string> first = leagueKey(theirs);
  ASSERT_TRUE(first);
  EXPECT_EQ(leagueKey(mine), first);
}

TEST(LeagueSettingsTest, AStoredKeyThatIsNoneIsReplaced) {
  test::TempDir dir;
  const std::filesystem::path file = dir / "Zarn.ini";
  test::writeBytes(file, "[league]\nKey=not a key\n");
  IniFile ini;
  ASSERT_TRUE(ini.open(file));
  EXPECT_EQ(loadLeagueSettings(ini).Key, "");
  const std::optional<std::string> key = leagueKey(ini);
  ASSERT_TRUE(key);
  EXPECT_TRUE(isLeagueKey(*key));
}

} // namespace
} // namespace zarn
