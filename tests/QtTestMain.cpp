// The main of every Qt test program.
#include <QApplication>

#include <gtest/gtest.h>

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
  ::testing::InitGoogleTest(&argc, argv);
  zarn::installFontSubstitutes();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
