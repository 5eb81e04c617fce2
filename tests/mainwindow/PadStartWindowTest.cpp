// The pad's Start in the window: at every moment of a game it does what the
// pause key does.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>

#include "HeldRules.h"
#include "app/windows/MainWindow.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

// A window and the rules it plays by.
struct Game {
  explicit Game(const test::TempDir& folder) {
    MainWindow::Options options;
    options.seed = 11u;
    options.settingsFile = folder / "Zarn.ini";
    options.makeRules = rules.maker();
    w = std::make_unique<MainWindow>(DataFiles({ZARN_SOURCE_DATA_DIR}), std::move(options));
    w->AllSoundsItem->trigger(); // no cues to wait for
  }
  HeldRules rules;
  std::unique_ptr<MainWindow> w;
};

void running(Game& g) {
  QTest::keyClick(g.w.get(), Qt::Key_Left);
  g.w->program().gameClockTick();
  g.w->program().gameClockTick();
}

void paused(Game& g) {
  running(g);
  g.w->PauseItem->trigger();
}

// The head steps into the gate on the next tick, and the snake slides out.
void slidingOut(Game& g) {
  running(g);
  GameState& s = g.rules.state();
  s.ExitX = s.Body[0].x - 9;
  s.ExitY = s.Body[0].y;
  g.w->program().gameClockTick();
  ASSERT_TRUE(g.w->ExitTimer.isActive());
}

struct PadMoment {
  const char* name;
  std::function<void(Game&)> reach;
  bool runsAfter; // the game clock, which the exit's clock holds off
};

void PrintTo(const PadMoment& m, std::ostream* os) {
  *os << m.name;
}

class PadStartWindow : public ::testing::TestWithParam<PadMoment> {};

TEST_P(PadStartWindow, DoesWhatThePauseKeyDoes) {
  test::TempDir padFolder;
  test::TempDir keyFolder;
  Game padGame(padFolder);
  Game keyGame(keyFolder);
  GetParam().reach(padGame);
  GetParam().reach(keyGame);
  MainWindow* pad = padGame.w.get();
  MainWindow* key = keyGame.w.get();
  const bool sliding = pad->ExitTimer.isActive();
  pad->padAction(PadAction::Pause);
  key->PauseItem->trigger(); // the item of the P key
  EXPECT_EQ(pad->GameTimer.isActive(), GetParam().runsAfter);
  EXPECT_EQ(pad->GameTimer.isActive(), key->GameTimer.isActive());
  EXPECT_EQ(pad->ExitTimer.isActive(), key->ExitTimer.isActive());
  EXPECT_EQ(pad->ExitTimer.isActive(), sliding) << "the slide goes on";
  const GameState& p = pad->engine().state();
  const GameState& k = key->engine().state();
  EXPECT_EQ(p.Paused, k.Paused);
  EXPECT_EQ(p.KeyOpen, k.KeyOpen);
  EXPECT_EQ(p.Body, k.Body);
}

INSTANTIATE_TEST_SUITE_P(Moments, PadStartWindow,
                         ::testing::Values(PadMoment{"Waiting", [](Game&) {}, true},
                                           PadMoment{"Running", running, false},
                                           PadMoment{"Paused", paused, true},
                                           PadMoment{"SlidingOut", slidingOut, false}),
                         [](const ::testing::TestParamInfo<PadMoment>& param) {
                           return param.param.name;
                         });

} // namespace
} // namespace zarn
