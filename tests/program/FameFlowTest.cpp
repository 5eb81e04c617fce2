// The hall of fame's flow on its own, against the fake windows and speakers.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "program/ClockHolds.h"
#include "program/FameFlow.h"
#include "replay/FakeShell.h"

namespace zarn {
namespace {

class FameFlowTest : public ::testing::Test {
protected:
  // An ini opened in memory keeps the tests off the disk while the flow still reads and writes it
  // as usual.
  FameFlowTest() {
    ini.openInMemory();
    flow.load(ini);
  }

  // A game that has just ended with `score` on the table's hand-over.
  GameState ended(std::int32_t score) {
    // LastScore and FameEntryPending are the hand-over that enter() takes up.
    GameState s;
    s.LastScore = score;
    s.FameEntryPending = true;
    return s;
  }

  // The order of the members matters: holds refers to shell, and flow refers to those above it, so
  // flow is built last and destroyed first.
  FakeShell shell{30, 9};
  Switches switches;
  ClockHolds holds{shell};
  IniFile ini;
  std::optional<std::filesystem::path> noFile;
  std::vector<IniFile::WriteResult> writes;
  FameFlow flow{{shell, shell, switches, holds, ini, noFile,
                 [this](const IniFile::WriteResult& w) { writes.push_back(w); }}};
};

TEST_F(FameFlowTest, AnEntryTakesItsPlaceSoundsOnceItShowsAndIsStoredWhenTheWindowCloses) {
  // The same name is cut twice: askName keeps 25 characters, ending in "on f", and the table keeps
  // 20, ending in "runs".
  shell.nameAnswer = "Ann, whose name runs on far too long";
  EXPECT_EQ(flow.askName(), "Ann, whose name runs on f") << "the entry keeps 25 characters";
  GameState s = ended(40);
  bool heldWhileShown = false;
  shell.onFame = [&] {
    heldWhileShown = holds.held();
    // shown() is called twice because a window may report itself more than once; the fanfare must
    // still sound once.
    flow.shown();
    flow.shown();
  };
  EXPECT_EQ(flow.enter(s), 1);
  EXPECT_FALSE(s.FameEntryPending);
  EXPECT_TRUE(shell.cues.empty()) << "the fanfare waits for the window";
  // The window is open for the length of this call, so the hold, the fanfare and the write can be
  // checked right after it.
  flow.show();
  EXPECT_TRUE(heldWhileShown);
  EXPECT_FALSE(holds.held());
  EXPECT_EQ(shell.cues, std::vector<std::string>{"Sounds/Easy.Wav"});
  EXPECT_EQ(flow.table().place(1).Name, "Ann, whose name runs") << "the table keeps 20";
  ASSERT_EQ(writes.size(), 1U);
  EXPECT_TRUE(writes[0]);
  EXPECT_EQ(ini.readInteger("fame", "Score1", 0), 40);
}

TEST_F(FameFlowTest, AScoreBelowTheTableEntersNothingAndPlaysNoFanfare) {
  // Filling all places with 50 leaves no room for a 10, and enter() answers 0 for no place.
  for (int k = 1; k <= FameTable::Places; ++k) {
    flow.setPlace(k, {"Bob", 50});
  }
  GameState s = ended(10);
  EXPECT_EQ(flow.enter(s), 0);
  shell.onFame = [&] { flow.shown(); };
  flow.show();
  EXPECT_TRUE(shell.cues.empty());
  EXPECT_EQ(flow.table().minScore(), 50);
}

TEST_F(FameFlowTest, ClearEmptiesTheTableShowsItAndJeers) {
  flow.setPlace(1, {"Bob", 50});
  flow.clear();
  flow.showCleared();
  EXPECT_EQ(flow.table().place(1), FameEntry{});
  EXPECT_EQ(shell.dialogs, std::vector<std::string>{"FormFame changed"});
  EXPECT_EQ(shell.cues, std::vector<std::string>{"Sounds/BSmex.Wav"});
  switches.allSounds = false;
  flow.showCleared();
  EXPECT_EQ(shell.cues.size(), 1U) << "silent with the sounds off";
}

TEST_F(FameFlowTest, ARecordingsTableAndNamesComeAndGoWithoutAWrite) {
  // A copy and not a reference, so it keeps the table as it was before the recording's entries.
  const FameTable own = flow.table();
  flow.setPlace(1, {"Rec", 90});
  flow.setName("Player of the recording");
  // 95 goes above the recording's 90 without a window or a write, and restore() then takes both
  // out again.
  flow.enterUnseen(95);
  EXPECT_EQ(flow.table().place(1).Score, 95);
  flow.restore(own, "Ann");
  EXPECT_EQ(flow.table().places(), own.places());
  EXPECT_EQ(flow.playerName(), "Ann");
  EXPECT_TRUE(writes.empty());
}

} // namespace
} // namespace zarn
