// The main of every Qt test program.
#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <stdlib.h>

#include "app/widgets/Fonts.h"

int main(int argc, char* argv[]) {
  // No screen and no speaker are needed, not even to list the tests, which
  // the build does without the tests' environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
    qputenv("SDL_AUDIODRIVER", "dummy");
  }
  // Games the windows record go to a folder of this run, never the user's.
  std::string data = (std::filesystem::temp_directory_path() / "zarn-data-XXXXXX").string();
  if (::mkdtemp(data.data()) != nullptr) {
    qputenv("XDG_DATA_HOME", data.c_str());
  }
  ::testing::InitGoogleTest(&argc, argv);
  zarn::installFontSubstitutes();
  QApplication app(argc, argv);
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  return status;
}
