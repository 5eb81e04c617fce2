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
  std::unique_ptr<MainWindow> open() {
    MainWindow::Options options;
    options.seed = 5u;
    options.settingsFile = folder.path() / "Zarn.ini";
    auto window =
        std::make_unique<MainWindow>(DataFiles({ZARN_SOURCE_DATA_DIR}), std::move(options));
    window->AllSoundsItem->setChecked(false);
    return window;
  }

  TempDir folder;
};

} // namespace zarn::test
