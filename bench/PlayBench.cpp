// The game's window as main builds it, playing with a long snake on a closed
// course, for bench/play-cpu.sh: zarn-bench-play N lays a snake of N
// segments at once and keeps it on the course for as long as it runs;
// zarn-bench-play N --full-screen plays the same with the window full
// screen, as F11 makes it. A
// measurement's front end, never installed: no player grows such a snake in
// a measurement's time.
#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "app/DataFiles.h"
#include "app/input/GamePad.h"
#include "app/sound/SdlModuleLoader.h"
#include "app/widgets/Fonts.h"
#include "app/windows/MainWindow.h"
#include "bench/SnakeCourse.h"
#include "tests/HeldRules.h"

namespace {

bool runSnakeCourse(zarn::MainWindow& window, zarn::Engine& rules, int length) {
  auto course = std::make_shared<zarn::SnakeCourse>(window.engine().board());
  if (!course->laySnake(rules, length)) {
    std::fprintf(stderr, "zarn-bench-play: no room for a snake of %d on this field\n", length);
    return false;
  }
  QObject::connect(&window.GameTimer, &QTimer::timeout, &window, [&window, course] {
    if (const auto key = course->steer(window.engine())) {
      window.program().steer(*key);
    }
  });
  return true;
}

} // namespace

int main(int argc, char* argv[]) {
  int length = 0;
  const char* text = argc == 2 || argc == 3 ? argv[1] : "";
  const char* end = text + std::strlen(text);
  const bool fullScreen = argc == 3 && std::strcmp(argv[2], "--full-screen") == 0;
  if (std::from_chars(text, end, length).ptr != end || length < 1 || (argc == 3 && !fullScreen)) {
    std::fputs("usage: zarn-bench-play SEGMENTS [--full-screen] (from a folder whose Zarn.ini "
               "sets the field)\n",
               stderr);
    return 2;
  }
  zarn::installFontSubstitutes();
  QApplication app(argc, argv);
  // Built beside zarn, it finds the same data folder and the same sound
  // module: without the module the window would play silent and padless,
  // which is not the window being measured.
  const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
  zarn::findSdlModuleFrom(programDir);
  const zarn::DataFiles data = zarn::DataFiles::forProgram(programDir);
  QApplication::setApplicationName("zarn");
  zarn::HeldRules rules;
  zarn::MainWindow::Options options;
  options.makeRules = rules.maker();
  zarn::MainWindow window(data, std::move(options));
  if (fullScreen) {
    window.showFullScreen();
    // With no window manager to answer the request, the window takes the
    // screen itself, as a manager would give it.
    window.setGeometry(window.screen()->geometry());
  } else {
    window.show();
    window.placeOnScreen();
  }
  window.setFocus();
  window.gamePad()->start();
  if (!runSnakeCourse(window, rules.engine(), length)) {
    return 1;
  }
  return QApplication::exec();
}
