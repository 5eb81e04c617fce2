// A game pad in the window, end to end: SDL's virtual game controller, seen
// through the real sound-and-pad module as the game loads it, steers the
// snake and pauses it through the binding table, and the recording says so.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "VirtualPad.h"
#include "app/field/FieldView.h"
#include "app/field/TileSet.h"
#include "app/input/GamePad.h"
#include "app/sound/SdlModuleLoader.h"
#include "app/windows/MainWindow.h"
#include "game/TileSlots.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

// A press and release, and a push of the stick, each read by the game as
// its timer would.
void press(test::VirtualPad& controller, SDL_GameControllerButton button, GamePad& pad) {
  controller.button(button, true);
  pad.poll();
  controller.button(button, false);
  pad.poll();
}

void stick(test::VirtualPad& controller, SDL_GameControllerAxis axis, int value, GamePad& pad) {
  controller.axis(axis, value);
  pad.poll();
}

std::vector<std::string> playerLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("key ", 0) == 0 || line == "pause") {
      lines.push_back(line);
    }
  }
  return lines;
}

TEST(PadWindow, ThePadSteersAndPausesTheWindowsGameAndAPulledPadPausesIt) {
  findSdlModuleFrom(std::filesystem::path(ZARN_SDL_MODULE_FILE).parent_path());
  test::TempDir folder;
  MainWindow::Options options;
  options.settingsFile = folder / "Zarn.ini";
  options.recordingsFolder = folder / "games";
  MainWindow w(DataFiles({ZARN_SOURCE_DATA_DIR}), std::move(options));
  w.AllSoundsItem->trigger(); // no cues to wait for
  w.show();
  GamePad& pad = *w.gamePad();
  ASSERT_TRUE(pad.start()) << "the module is found and opens SDL's pads";
  EXPECT_EQ(pad.padsOpen(), 0);

  // Plugged in while the game runs: the next look finds it.
  test::VirtualPad controller;
  ASSERT_TRUE(controller.ok()) << SDL_GetError();
  pad.poll();
  ASSERT_EQ(pad.padsOpen(), 1);

  const GameState& s = w.engine().state();
  TileSet sheet;
  QString error;
  ASSERT_TRUE(sheet.load(QString::fromStdString(std::string(ZARN_SOURCE_DATA_DIR) + "/zarn9.bmp"),
                         9, 9, error))
      << error.toStdString();
  const auto headShows = [&](Direction heading) {
    w.Field->flush(true);
    const Position at = s.Body[0];
    return w.Field->picture().copy(at.x, at.y, 9, 9) ==
           sheet.tile(tiles::head(heading)).convertToFormat(w.Field->picture().format());
  };

  press(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT, pad);
  EXPECT_TRUE(w.GameTimer.isActive()) << "the d-pad starts the waiting game";
  EXPECT_EQ(s.Heading, Direction::Left);
  w.program().gameClockTick();
  EXPECT_TRUE(headShows(Direction::Left));
  stick(controller, SDL_CONTROLLER_AXIS_LEFTY, -30000, pad);
  EXPECT_EQ(s.Heading, Direction::Up) << "the left stick steers";
  stick(controller, SDL_CONTROLLER_AXIS_LEFTY, 0, pad);
  w.program().gameClockTick();
  EXPECT_TRUE(headShows(Direction::Up));

  press(controller, SDL_CONTROLLER_BUTTON_START, pad);
  EXPECT_FALSE(w.GameTimer.isActive()) << "Start pauses";
  press(controller, SDL_CONTROLLER_BUTTON_START, pad);
  EXPECT_TRUE(w.GameTimer.isActive()) << "and goes on";
  w.program().gameClockTick();

  controller.unplug();
  pad.poll();
  EXPECT_EQ(pad.padsOpen(), 0);
  EXPECT_FALSE(w.GameTimer.isActive()) << "a pad pulled out pauses the game";
  EXPECT_TRUE(s.Paused);

  EXPECT_EQ(playerLines(w.program().recorder().text()),
            (std::vector<std::string>{"key left", "key up", "pause", "pause", "pause"}));
}

} // namespace
} // namespace zarn
