// The game's own options; Qt's single-dash ones pass through.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace zarn {
namespace {

TEST(CommandLine, ReadsItsOptionsAndLeavesQtsAlone) {
  const CommandLine seeded = parseCommandLine({"zarn", "-platform", "xcb", "--seed", "42"});
  EXPECT_TRUE(seeded.error.empty()) << seeded.error;
  ASSERT_TRUE(seeded.seed.has_value());
  EXPECT_EQ(*seeded.seed, 42u);
  EXPECT_TRUE(parseCommandLine({"zarn", "--help"}).help);
  EXPECT_TRUE(parseCommandLine({"zarn", "--version"}).version);
  EXPECT_TRUE(parseCommandLine({"zarn", "--check-data"}).checkData);
  EXPECT_FALSE(parseCommandLine({"zarn"}).seed.has_value());
  EXPECT_EQ(parseCommandLine({"zarn", "--watch", "a game.zarn"}).watch, "a game.zarn");
  EXPECT_FALSE(parseCommandLine({"zarn"}).watch.has_value());
  EXPECT_TRUE(parseCommandLine({"zarn", "--daily"}).daily);
  EXPECT_FALSE(parseCommandLine({"zarn"}).daily);
}

TEST(CommandLine, RejectsWhatItCannotRead) {
  for (const auto& arguments :
       std::vector<std::vector<std::string>>{{"zarn", "--seed"},
                                             {"zarn", "--seed", "x"},
                                             {"zarn", "--seed", "-1"},
                                             {"zarn", "--seed", "4294967296"},
                                             {"zarn", "--watch"},
                                             {"zarn", "--watch", ""},
                                             {"zarn", "--fast"}}) {
    EXPECT_FALSE(parseCommandLine(arguments).error.empty()) << arguments.back();
  }
}

} // namespace
} // namespace zarn
