// Zarn: start-up.
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataCheck.h"
#include "app/DataFiles.h"
#include "app/input/GamePad.h"
#include "app/sound/SdlModuleLoader.h"
#include "app/sound/SoundCues.h"
#include "app/widgets/Fonts.h"
#include "app/windows/MainWindow.h"
#include "lang/AppInfo.h"
#include "program/Program.h"
#include "settings/SettingsLocation.h"

namespace {

// The folder of the running program, for its data folder beside it.
std::filesystem::path programDirectory(const char* argv0) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    return self.parent_path();
  }
  return std::filesystem::absolute(argv0, error).parent_path();
}

// Runs `work` once, just after the window's first frame is on the screen,
// or after `latest` ms if the window is never exposed (started minimized):
// start-up work that the window does not need waits, so it shows sooner.
class AfterFirstFrame : public QObject {
public:
  AfterFirstFrame(QWindow& window, int latest, std::function<void()> work)
      : QObject(&window), work_(std::move(work)) {
    window.installEventFilter(this);
    QTimer::singleShot(latest, this, [this] { run(); });
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      watched->removeEventFilter(this);
      // Queued: the expose paints and flushes the frame first.
      QMetaObject::invokeMethod(
          this, [this] { run(); }, Qt::QueuedConnection);
    }
    return false;
  }

private:
  void run() {
    if (work_) {
      std::exchange(work_, nullptr)();
    }
  }

  std::function<void()> work_;
};

} // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments(argv, argv + argc);
  const zarn::CommandLine options = zarn::parseCommandLine(arguments);
  if (!options.error.empty()) {
    std::fprintf(stderr, "zarn: %s\n%s", options.error.c_str(), zarn::usageText());
    return 2;
  }
  if (options.help) {
    std::fputs(zarn::usageText(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("Zarn %s\n", zarn::versionText());
    return 0;
  }
  if (options.checkData) {
    // Needs no display and no sound device: a packager's or a test's check.
    const zarn::DataFiles data = zarn::DataFiles::forProgram(programDirectory(argv[0]));
    const bool files = zarn::checkDataFiles(data, std::cout);
    const std::optional<std::filesystem::path> settings =
        zarn::resolveSettingsFile(zarn::SystemFolders());
    const bool keys = !settings || zarn::checkKeySettings(*settings, std::cout);
    return files && keys ? 0 : 1;
  }

  zarn::installFontSubstitutes();

  // The start cue plays before the window shows; it sounds while the rest
  // of the start-up goes on, and the window waits for its end. It loads the
  // SDL module, unless it has nothing to play: then the pad search loads it
  // after the first frame.
  const std::filesystem::path programDir = programDirectory(argv[0]);
  zarn::findSdlModuleFrom(programDir);
  const zarn::DataFiles data = zarn::DataFiles::forProgram(programDir);
  auto sound = std::make_unique<zarn::SoundCues>(
      [data](const std::string& name) { return data.find(name); });
  sound->startCue(std::string(zarn::cueFile(zarn::Program::StartCue)));

  QApplication app(argc, argv);
  QApplication::setApplicationName("zarn");
  QApplication::setApplicationVersion(zarn::versionText());
  // The AppStream id: the name of the menu entry, and the Wayland app id.
  QApplication::setDesktopFileName("io.github.zarn.zarn");

  QApplication::setWindowIcon(QIcon(QString::fromStdString(data.find("zarn.png"))));

  zarn::MainWindow::Options windowOptions;
  windowOptions.seed = options.seed;
  windowOptions.sound = std::move(sound);
  zarn::MainWindow FormZarn(data, std::move(windowOptions));
  FormZarn.show();
  // Centred on the screen, once its size is known.
  FormZarn.placeOnScreen();
  FormZarn.setFocus();
  // Pads present at start are found within the 2 s of a plugged-in one.
  if (QWindow* window = FormZarn.windowHandle()) {
    new AfterFirstFrame(*window, 2000, [&FormZarn] { FormZarn.gamePad()->start(); });
  } else {
    FormZarn.gamePad()->start();
  }
  if (options.watch) {
    FormZarn.watchFile(QString::fromStdString(*options.watch));
  } else if (options.daily) {
    FormZarn.startDaily();
  }
  return QApplication::exec();
}
