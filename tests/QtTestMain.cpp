// The main of every Qt test program.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <stdlib.h>

#include "RegisteredRatio.h"
#include "app/widgets/Fonts.h"

namespace {

std::optional<double> ratio;

// Takes --ratio=R off the command line, where nothing else would read it.
void takeRatio(int& argc, char* argv[]) {
  constexpr std::string_view Flag = "--ratio=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word.starts_with(Flag)) {
      ratio = std::strtod(argv[i] + Flag.size(), nullptr);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
}

} // namespace

std::optional<double> zarn::test::registeredRatio() {
  return ratio;
}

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
  takeRatio(argc, argv);
  zarn::installFontSubstitutes();
  QApplication app(argc, argv);
  // Every case counts on the platform its registration names.
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  int status = 1;
  if (QGuiApplication::platformName() != platform.section(QLatin1Char(':'), 0, 0)) {
    std::fprintf(stderr, "QT_QPA_PLATFORM=%s, yet the platform is %s\n", qPrintable(platform),
                 qPrintable(QGuiApplication::platformName()));
  } else {
    status = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  return status;
}
