/*
 * Checks how command words become league options, and which folder the state goes to. The cases
 * hand the words and folder paths over as arguments and compare what comes back.
 */
#include <gtest/gtest.h>

#include "league/LeagueOptions.h"

namespace zarn::league {
namespace {

std::optional<LeagueOptions> parse(std::vector<const char*> words, std::string& error) {
  // An argv begins with the program's own name, so one goes in front of the words under test.
  words.insert(words.begin(), "zarn-league");
  return parseLeagueOptions(static_cast<int>(words.size()), words.data(), error);
}

TEST(LeagueOptionsTest, ListensOnLoopbackUnlessTold) {
  std::string error;
  const auto plain = parse({}, error);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->host, "127.0.0.1");
  EXPECT_EQ(plain->port, 8080);
  const auto six = parse({"--listen", "[::1]:9000"}, error);
  ASSERT_TRUE(six);
  EXPECT_EQ(six->host, "::1");
  EXPECT_EQ(six->port, 9000);
  // Without brackets an IPv6 address can't be told from its port, so ::1:8080 is refused.
  for (const char* bad : {"8080", ":8080", "::1:8080", "host:99999", "host:x", "[::1:80"}) {
    EXPECT_FALSE(parse({"--listen", bad}, error)) << bad;
  }
  EXPECT_FALSE(parse({"--db", "mysql://x"}, error));
  EXPECT_FALSE(parse({"--state", "/x", "--db", "postgresql:///x"}, error));
  EXPECT_FALSE(parse({"--proofs", "0"}, error));
  EXPECT_FALSE(parse({"--state"}, error));
}

TEST(LeagueOptionsTest, FindsItsStateFolderAsSystemdAndTheBaseDirectoriesSay) {
  EXPECT_EQ(stateFolder("/var/lib/zarn-league:/var/lib/other", "/x", "/home/a"),
            "/var/lib/zarn-league");
  EXPECT_EQ(stateFolder("", "/home/a/.state", "/home/a"), "/home/a/.state/zarn-league");
  // A relative base directory is passed over for the default under home.
  EXPECT_EQ(stateFolder("", "relative", "/home/a"), "/home/a/.local/state/zarn-league");
  EXPECT_EQ(stateFolder("", "", ""), "");
}

} // namespace
} // namespace zarn::league
