// How long a key waits while the window plays a recording made to be hard
// on it, for bench/README's figures: zarn-bench-watch-keys [KEYS] plays each
// recording below in the game's own window and, from another thread, sends
// a key at a random moment of it, KEYS times (9 unless given), restarting
// the watch after each. The figure is the time from the key's arrival in
// the window's queue to its handling, which stops the watch. A
// measurement's front end, never installed.
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/DataFiles.h"
#include "app/sound/SdlModuleLoader.h"
#include "app/widgets/Fonts.h"
#include "app/windows/MainWindow.h"
#include "lang/AppInfo.h"
#include "program/Recording.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Case {
  const char* name;
  std::vector<int> fields; // in turn, each with a key and a tick; empty: an ordinary game
};

std::string recordingOf(const Case& c) {
  std::string text = zarn::recordingFirstLine() + "\n";
  if (c.fields.empty()) {
    text += "field 40\n";
    for (int i = 0; i < 2000; ++i) {
      text += "key up\ntick 1\nkey left\ntick 1\n";
    }
    return text;
  }
  for (std::size_t i = 0; i < 199; ++i) {
    text += "field " + std::to_string(c.fields[i % c.fields.size()]) + "\nkey up\ntick 1\n";
  }
  return text;
}

// Watches the KeyPress events that reach the window and answers the screen
// question of a huge field with Yes.
class KeyClock : public QObject {
public:
  std::atomic<std::int64_t> sentAt{0};
  std::vector<double> waitsMs;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && sentAt.load() != 0) {
      const std::int64_t now = Clock::now().time_since_epoch().count();
      waitsMs.push_back(static_cast<double>(now - sentAt.exchange(0)) / 1e6);
    }
    return QObject::eventFilter(watched, event);
  }
};

void answerYes() {
  if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
    if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
      yes->click();
    }
  }
}

} // namespace

int main(int argc, char* argv[]) {
  int keys = 9;
  if (argc == 2) {
    const char* end = argv[1] + std::strlen(argv[1]);
    if (std::from_chars(argv[1], end, keys).ptr != end || keys < 1 || keys > 99) {
      std::fputs("usage: zarn-bench-watch-keys [KEYS (1-99)]\n", stderr);
      return 2;
    }
  }
  zarn::installFontSubstitutes();
  QApplication app(argc, argv);
  const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
  zarn::findSdlModuleFrom(programDir);
  const zarn::DataFiles data = zarn::DataFiles::forProgram(programDir);
  const fs::path work =
      fs::temp_directory_path() /
      ("zarn-bench-watch-keys-" + std::to_string(QCoreApplication::applicationPid()));
  fs::create_directories(work);
  std::ofstream(work / "Zarn.ini") << "[options]\nRusLang=0\n";

  zarn::MainWindow::Options options;
  options.settingsFile = work / "Zarn.ini";
  options.recordingsFolder = work / "games";
  zarn::MainWindow window(data, std::move(options));
  window.show();
  KeyClock clock;
  window.installEventFilter(&clock);
  QTimer answers;
  QObject::connect(&answers, &QTimer::timeout, &answerYes);
  answers.start(20);

  const Case cases[] = {{"ordinary, 40 cells", {}},
                        {"199 x field 1000", {1000}},
                        {"199 x field 1000 / 999", {1000, 999}},
                        {"199 x field 1000 / 10", {1000, 10}}};
  std::mt19937 random(7);
  std::printf("| recording | ms from a key's arrival to its handling, %d keys: min / median / "
              "max |\n|---|---|\n",
              keys);
  for (const Case& c : cases) {
    const fs::path file = work / "watched.zarn";
    std::ofstream(file) << recordingOf(c);
    clock.waitsMs.clear();
    for (int k = 0; k < keys; ++k) {
      if (!window.watchFile(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "zarn-bench-watch-keys: the recording would not play\n");
        return 1;
      }
      // The key comes from outside the GUI thread, as the window system's do,
      // at a random moment of the watch.
      const int delayMs = std::uniform_int_distribution<int>(300, 1300)(random);
      std::thread sender([&clock, &window, delayMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        clock.sentAt = Clock::now().time_since_epoch().count();
        QCoreApplication::postEvent(&window,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier));
      });
      const auto deadline = Clock::now() + std::chrono::seconds(30);
      while ((clock.sentAt.load() != 0 || clock.waitsMs.size() < static_cast<std::size_t>(k + 1)) &&
             Clock::now() < deadline) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
      }
      sender.join();
      QApplication::processEvents();
    }
    std::vector<double> waits = clock.waitsMs;
    std::sort(waits.begin(), waits.end());
    if (waits.empty()) {
      std::printf("| %s | no key arrived |\n", c.name);
      continue;
    }
    std::printf("| %s | %.0f / %.0f / %.0f |\n", c.name, waits.front(), waits[waits.size() / 2],
                waits.back());
    std::fflush(stdout);
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return 0;
}
