#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/windows/MainWindow.h"
#include "settings/TempDir.h"

namespace zarn::test {

// A main window on a settings file of the test's own, with the data from
// the source tree and its sounds off.
class DesktopTest : public ::testing::Test {
protected:
  // Unseeded, the game is recorded (a seeded one replays from its seed).
  std::unique_ptr<MainWindow> open(bool seeded = true) {
    MainWindow::Options options;
    if (seeded) {
      options.seed = 5u;
    }
    options.settingsFile = folder.path() / "Zarn.ini";
    options.recordingsFolder = folder.path() / "games";
    auto window =
        std::make_unique<MainWindow>(DataFiles({ZARN_SOURCE_DATA_DIR}), std::move(options));
    window->AllSoundsItem->setChecked(false);
    return window;
  }

  TempDir folder;
};

} // namespace zarn::test
