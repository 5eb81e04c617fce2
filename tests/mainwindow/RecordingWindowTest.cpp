// Games recorded through the real window replay to their end and play back
// in it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <sys/stat.h>

#include "app/windows/MainWindow.h"
#include "app/windows/NameDialog.h"
#include "app/windows/SidePanel.h"
#include "mainwindow/WindowPlay.h"
#include "program/DailyPlaceText.h"
#include "program/RecordingStore.h"
#include "replay/Replay.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

// Plays games in a real window whose clocks are ticked by hand, lets it write its recordings into
// a temporary folder, and then runs those files through the headless Replay and through the
// window's own watch mode to compare the ends. open() writes the settings first, builds the window
// on them and starts a short polling timer that answers modal windows, so a game that ends with a
// name entry cannot hold up the test. The texts of message boxes gather in a list, which the tests
// use to show that a file was refused with one message or that nothing was said.
class RecordingWindowTest : public ::testing::Test {
protected:
  std::unique_ptr<MainWindow> open() {
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the window reads it. The 50 comes back later as the game timer's interval.
    std::ofstream(folder / "Zarn.ini") << "[options]\nSpeed=50\n";
    MainWindow::Options options;
    options.settingsFile = folder / "Zarn.ini";
    options.recordingsFolder = folder / "games";
    auto window =
        std::make_unique<MainWindow>(DataFiles({ZARN_SOURCE_DATA_DIR}), std::move(options));
    // setChecked() does not emit triggered(), so the change is passed on by the explicit call that
    // follows.
    window->AllSoundsItem->setChecked(false);
    window->program().switchAllSounds(); // the rules hear the switch through the program
    answerModals();
    return window;
  }

  // The name entry gets "Eve"; every other modal window is closed.
  void answerModals() {
    // A dialog's exec() runs its own event loop, in which this timer goes on firing. Without it
    // the call that opened the dialog would not return.
    watcher_ = std::make_unique<QTimer>();
    watcher_->setInterval(5);
    QObject::connect(watcher_.get(), &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) {
        return;
      }
      if (auto* name = qobject_cast<NameDialog*>(modal)) {
        name->EditName->setText("Eve");
        name->OkButton->click();
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // The text is taken before accept(), which ends the box.
        messages.push_back(box->text());
        box->accept();
      } else {
        modal->close();
      }
    });
    watcher_->start();
  }

  static bool clockEvent(MainWindow& w) { return test::clockEvent(w); }
  static void playOneGame(MainWindow& w) { test::playOneGame(w); }

  test::TempDir folder;
  std::vector<QString> messages;

private:
  // Declared last, so destroyed first: its callback uses the messages above through this.
  std::unique_ptr<QTimer> watcher_;
};

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened gives
// an empty string, not an error.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(RecordingWindowTest, AGamePlayedInTheWindowReplaysAndPlaysBackToItsEnd) {
  auto w = open();
  playOneGame(*w);
  // Copies, not references: the recording is watched later in this same window, and its state is
  // then compared with what was played.
  const GameState played = w->engine().state();
  const FameTable fame = w->program().fame();
  const auto games = RecordingStore(folder / "games").list();
  ASSERT_EQ(games.size(), 1U);
  const std::filesystem::path file = folder / "games" / games[0].fileName;

  Replay replay(ReplayOptions{});
  std::istringstream in(readAll(file));
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(replay.run(in, out, err), 0) << err.str();
  EXPECT_EQ(replay.endMismatch(), "");
  const GameState& replayed = replay.engine().state();
  EXPECT_EQ(replayed.LastScore, played.LastScore);
  EXPECT_EQ(replayed.Lives, played.Lives);
  EXPECT_EQ(replayed.Level, played.Level);
  EXPECT_EQ(replayed.Foods, played.Foods);
  EXPECT_EQ(replay.fame().places(), fame.places());
  // A game may end without a point, and then nothing is asked of the first place.
  if (played.LastScore > 0) {
    EXPECT_EQ(fame.place(1), (FameEntry{"Eve", played.LastScore}));
  }

  // Watched in the window: the same end, nothing written, a waiting game after.
  const std::string ini = readAll(folder / "Zarn.ini");
  const QString title = w->windowTitle();
  ASSERT_TRUE(w->watchFile(QString::fromStdString(file.string())));
  // The title and the panel say that a recording plays, and which.
  const QString watching = "Просмотр: " + QString::fromStdString(games[0].fileName);
  EXPECT_TRUE(w->windowTitle().startsWith(watching)) << w->windowTitle().toStdString();
  // The window is not shown in this test, so isVisible() would be false in any case; isVisibleTo()
  // asks whether the label would show along with its window.
  EXPECT_TRUE(w->Panel->Session->isVisibleTo(w.get()));
  EXPECT_EQ(w->Panel->Session->text(), watching);
  bool sawEnd = false;
  // Each pass either ticks a running clock or fires the wake by hand. The bound only keeps a watch
  // that never finishes from hanging the test.
  for (int i = 0; i < 100000 && w->program().watching(); ++i) {
    if (clockEvent(*w)) {
      continue;
    }
    ASSERT_TRUE(w->WatchWake.isActive()) << "a standing recording waits for its wake";
    // A wait of more than 1000 ms is taken as the one that holds the final picture. The state must
    // be compared here, while the recorded game still stands in the engine.
    if (w->WatchWake.interval() > 1000) {
      sawEnd = true;
      EXPECT_EQ(w->engine().state().LastScore, played.LastScore);
      EXPECT_EQ(w->engine().state().Foods, played.Foods);
      EXPECT_EQ(w->program().fame().places(), fame.places());
    }
    // Stopped first so that the wake does not also fire by itself; calling it directly saves
    // waiting out the interval.
    w->WatchWake.stop();
    w->program().watchWake();
  }
  // Without this flag the comparisons inside the loop could be skipped unnoticed.
  EXPECT_TRUE(sawEnd);
  EXPECT_EQ(w->windowTitle(), title) << "the plain game's title is back";
  EXPECT_FALSE(w->Panel->Session->isVisibleTo(w.get()));
  EXPECT_EQ(readAll(folder / "Zarn.ini"), ini);
  EXPECT_FALSE(w->GameTimer.isActive());
  // Still the one file: a watched game is not recorded again.
  EXPECT_EQ(RecordingStore(folder / "games").list().size(), 1U);
  EXPECT_TRUE(messages.empty());
}

TEST_F(RecordingWindowTest, TheMenuItemStandsBeforeExitAndABadFileGetsAMessage) {
  auto w = open();
  const QList<QAction*> items = w->FileMenu->actions();
  const qsizetype exit = items.indexOf(w->ExitItem);
  // indexOf() gives -1 for an item that is not in the menu and 0 for the first one; either would
  // make the index exit - 1 below invalid.
  ASSERT_GT(exit, 0);
  EXPECT_EQ(items[exit - 1], w->WatchItem);
  EXPECT_EQ(w->WatchItem->text(), "Смотреть игру...");

  std::ofstream(folder / "bad.zarn") << "# Zarn 0.1 recording\n";
  // The message box opens inside this call, and the polling timer reads and closes it, so the text
  // is already in the list when false comes back.
  EXPECT_FALSE(w->watchFile(QString::fromStdString((folder / "bad.zarn").string())));
  ASSERT_EQ(messages.size(), 1U);
  EXPECT_TRUE(messages[0].contains("Zarn 0.1")) << messages[0].toStdString();
  EXPECT_FALSE(w->program().watching());
}

TEST_F(RecordingWindowTest, ADailyGamePlayedInTheWindowReplaysHeadlessToItsEnd) {
  auto w = open();
  EXPECT_EQ(w->DailyGameItem->text(), "Игра дня");
  EXPECT_EQ(w->DailyTableItem->text(), "Чемпионы дня");
  w->DailyGameItem->trigger();
  ASSERT_TRUE(w->program().playingDaily());
  // Has to be read before the game is played, since its end puts the interval back to 50.
  EXPECT_EQ(w->GameTimer.interval(), 100) << "the daily speed, not the player's 50";
  playOneGame(*w);
  const GameState played = w->engine().state();
  EXPECT_FALSE(w->program().playingDaily());
  EXPECT_EQ(w->GameTimer.interval(), 50) << "the player's speed is back";
  const auto games = RecordingStore(folder / "games").list();
  ASSERT_EQ(games.size(), 1U);

  Replay replay(ReplayOptions{});
  std::istringstream in(readAll(folder / "games" / games[0].fileName));
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(replay.run(in, out, err), 0) << err.str();
  EXPECT_EQ(replay.endMismatch(), "");
  EXPECT_EQ(replay.engine().state().LastScore, played.LastScore);
  EXPECT_EQ(replay.engine().state().Lives, played.Lives);

  // The day's table took the score, with its game.
  ASSERT_GT(played.LastScore, 0);
  const auto days = w->program().dailyTable().recent(MainWindow::todayUtc());
  ASSERT_EQ(days.size(), 1U);
  // One text holds name, score and recording file, so a single comparison covers the whole place.
  EXPECT_EQ(test::placeText(days[0].places[0]),
            test::placeText("Eve", played.LastScore, games[0].fileName));
  EXPECT_NE(readAll(folder / "Zarn.ini").find("[daily]"), std::string::npos);
  EXPECT_TRUE(messages.empty());
}

TEST_F(RecordingWindowTest, APipeInTheGamesFolderHoldsUpNeitherTheGameNorTheWatch) {
  auto w = open();
  std::filesystem::create_directories(folder / "games");
  const auto pipe = folder / "games" / "game-000001.zarn";
  // Opening a pipe for reading blocks until someone opens it for writing, so code that opened this
  // one would hang. It also occupies number 1.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A game's end lists the folder and writes the next number.
  playOneGame(*w);
  // The pipe is not listed as a game, yet its name counts as taken: the new recording gets 000002,
  // not 000001.
  EXPECT_EQ(RecordingStore(folder / "games").list().size(), 1U);
  EXPECT_TRUE(std::filesystem::exists(folder / "games" / "game-000002.zarn"));
  // Three things that are no regular file: a pipe that would block, a folder, and a device whose
  // data never ends.
  for (const auto& file : {pipe, folder / "games", std::filesystem::path("/dev/zero")}) {
    // Emptied for each file, so that the count of one below belongs to this file alone.
    messages.clear();
    EXPECT_FALSE(w->watchFile(QString::fromStdString(file.string())));
    ASSERT_EQ(messages.size(), 1U) << file;
    EXPECT_TRUE(messages[0].contains("не обычный файл")) << messages[0].toStdString();
    EXPECT_FALSE(w->program().watching());
  }
}

} // namespace
} // namespace zarn
