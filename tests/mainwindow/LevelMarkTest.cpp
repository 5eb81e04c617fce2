// The level menu's mark follows the level the rules reach, at every level.
#include <gtest/gtest.h>

#include <QAction>

#include <fstream>
#include <memory>

#include "HeldRules.h"
#include "app/windows/MainWindow.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

TEST(LevelMark, EachLevelReachedThroughTheGateMarksItsItemAndNoOther) {
  test::TempDir folder;
  MainWindow::Options options;
  options.seed = 11u;
  options.settingsFile = folder / "Zarn.ini";
  HeldRules rules;
  options.makeRules = rules.maker();
  MainWindow w(DataFiles({ZARN_SOURCE_DATA_DIR}), std::move(options));
  w.AllSoundsItem->trigger(); // no cues to wait for
  GameState& s = rules.state();
  for (int level = 0; level <= 10; ++level) {
    SCOPED_TRACE(level);
    // The player's last choice stands marked until the rules move the mark;
    // without a score, choosing it asks for no name.
    s.Score = 0.0;
    w.LevelItems[static_cast<std::size_t>((level + 5) % 11)]->trigger();
    s.Level = level == 0 ? 10 : level - 1;
    // The snake slides out through the gate, its tail last.
    s.ExitCountdown = s.TailIdx;
    for (int step = 0; step <= s.TailIdx && s.ExitCountdown >= 0; ++step) {
      rules.engine().exitClockTick();
    }
    ASSERT_EQ(s.Level, level);
    for (int item = 0; item <= 10; ++item) {
      EXPECT_EQ(w.LevelItems[static_cast<std::size_t>(item)]->isChecked(), item == level)
          << "item " << item;
    }
  }
}

} // namespace
} // namespace zarn
