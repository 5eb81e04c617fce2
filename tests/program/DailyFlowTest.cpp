// The daily game's flow on its own: its seeds, its entry and its day's write.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "program/DailyFlow.h"
#include "program/DailyRules.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

// Takes the daily flow through its games by calling begin(), nextSeed(), enter() and end()
// directly, with settings held in memory and a callback that collects the result of each write.
// The date is fixed so that the seeds can be foretold.
const DailyDate Christmas{2026, 12, 25};

TEST(DailyFlowTest, AGameTakesTheDaysSeedsAndItsEntryIsWrittenWithItsGame) {
  IniFile ini;
  ini.openInMemory();
  const std::optional<fs::path> noFile;
  std::vector<IniFile::WriteResult> writes;
  DailyFlow flow(ini, noFile, [&](const IniFile::WriteResult& w) { writes.push_back(w); });
  flow.load();
  EXPECT_FALSE(flow.playing());
  flow.begin(Christmas);
  ASSERT_TRUE(flow.playing());
  // The day enters the seed as 2026 * 10000 + 12 * 100 + 25 = 20261225; the second number counts
  // the rounds from 0.
  EXPECT_EQ(flow.nextSeed(), dailySeed(20261225, 0));
  EXPECT_EQ(flow.nextSeed(), dailySeed(20261225, 1));
  flow.restartRounds();
  EXPECT_EQ(flow.nextSeed(), dailySeed(20261225, 0)) << "the first round again";
  EXPECT_EQ(flow.fame().minScore(), 0) << "an empty day takes any score";
  EXPECT_EQ(flow.enter(40, "Ann"), 1);
  EXPECT_TRUE(writes.empty()) << "written when the game is over";
  // The recording's name is known only now, so the entry has waited for it and both are written
  // together.
  flow.end("game-000003.zarn");
  EXPECT_FALSE(flow.playing());
  ASSERT_EQ(writes.size(), 1U);
  EXPECT_TRUE(writes[0]);
  // Read back as the next start reads it.
  DailyTable back;
  // A second table filled from the same settings shows that the write reached them, not just the
  // flow's own memory.
  back.load(ini);
  const std::vector<DailyDay> days = back.recent(Christmas);
  ASSERT_EQ(days.size(), 1U);
  EXPECT_EQ(days[0].places[0].entry, (FameEntry{"Ann", 40}));
  EXPECT_EQ(days[0].places[0].game, "game-000003.zarn");
}

TEST(DailyFlowTest, AGameWithoutAnEntryWritesNothingAndTheViewShowsOnlyKeptGames) {
  test::TempDir dir;
  IniFile ini;
  ini.openInMemory();
  const std::optional<fs::path> noFile;
  std::vector<IniFile::WriteResult> writes;
  DailyFlow flow(ini, noFile, [&](const IniFile::WriteResult& w) { writes.push_back(w); });
  flow.load();
  flow.begin(Christmas);
  flow.end("");
  EXPECT_TRUE(writes.empty());

  flow.begin(Christmas);
  EXPECT_EQ(flow.enter(30, "Bob"), 1);
  flow.end("kept.zarn");
  flow.begin(Christmas);
  // The same day's table goes on from the game before: 20 is below Bob's 30, so it takes place 2.
  EXPECT_EQ(flow.enter(20, "Cy"), 2);
  flow.end("gone.zarn");
  // Only one of the two recordings exists as a file. The view turns its name into a full path and
  // leaves the other's empty, while both scores stay.
  test::writeBytes(dir / "kept.zarn", "x");
  const std::vector<DailyDay> days = flow.view(Christmas, dir.path());
  ASSERT_EQ(days.size(), 1U);
  EXPECT_EQ(days[0].places[0].game, (dir / "kept.zarn").string());
  EXPECT_EQ(days[0].places[1].game, "") << "a file that is gone has no mark";
  EXPECT_EQ(flow.view(Christmas, std::nullopt)[0].places[0].game, "") << "no folder, no games";
}

} // namespace
} // namespace zarn
