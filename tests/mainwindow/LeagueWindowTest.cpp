// The window against the real zarn-league on 127.0.0.1: a daily game played
// while the server is down waits and goes once it is up, the server proves
// it and ranks it, "Everyone" shows it, and it is downloaded and watched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/league/DailyOutbox.h"
#include "app/league/DailySender.h"
#include "app/league/LeagueClient.h"
#include "app/widgets/WatchMark.h"
#include "app/windows/DailyTableWindow.h"
#include "app/windows/MainWindow.h"
#include "app/windows/NameDialog.h"
#include "app/windows/SharedDayView.h"
#include "mainwindow/WindowPlay.h"
#include "program/RecordingStore.h"
#include "settings/TempDir.h"

// Runs the real server as a child process and plays one daily game against it through a real main
// window. The fixture writes a settings file with the server's address, opens the window on it and
// lets a repeating timer answer the modal windows. The port is chosen before the server is
// spawned, so the window can first meet an address where nothing answers. The spawned server gets
// this process's environment, which is why environ is declared here.
extern char** environ;

namespace zarn {
namespace {

using namespace std::chrono_literals;

// Binding to port 0 makes the system pick an unused port, which getsockname then reads back. The
// socket is closed before the return, or the server could not bind that port later.
int freePort() {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t length = sizeof addr;
  ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &length);
  ::close(sock);
  return ntohs(addr.sin_port);
}

// zarn-league on 127.0.0.1:`port` with its table in `state`, stopped at the end.
class League {
public:
  League(const std::filesystem::path& state, int port) {
    std::vector<std::string> words{ZARN_LEAGUE_PROGRAM, "--listen",
                                   "127.0.0.1:" + std::to_string(port), "--state", state.string()};
    std::vector<char*> argv;
    for (std::string& w : words) {
      argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawn returns the error number itself, and a pid of -1 then marks that there is no
    // child to stop. Success means that a process exists, not that it listens yet; healthy() waits
    // for that.
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
    }
    ::posix_spawn_file_actions_destroy(&actions);
  }
  // The pid is tested because kill with -1 would signal every process this user may signal.
  // Waiting for the child reaps it and makes sure the server has gone before its state folder is
  // removed.
  ~League() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  League(const League&) = delete;
  League& operator=(const League&) = delete;
  bool started() const { return pid_ > 0; }

private:
  pid_t pid_ = -1;
};

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LeagueWindowTest : public ::testing::Test {
protected:
  // The settings fix English texts, which the check of the window's title near the end of the test
  // needs.
  std::unique_ptr<MainWindow> open() {
    std::ofstream(folder / "Zarn.ini")
        << "[options]\nSpeed=50\nRusLang=0\n[league]\nServer=" << address.toStdString()
        << "\nEnabled=1\n";
    MainWindow::Options options;
    options.settingsFile = folder / "Zarn.ini";
    options.recordingsFolder = folder / "games";
    auto window =
        std::make_unique<MainWindow>(DataFiles({ZARN_SOURCE_DATA_DIR}), std::move(options));
    window->AllSoundsItem->setChecked(false);
    window->program().switchAllSounds();
    window->dailySender().setWaits(100ms, 400ms);
    watcher_ = std::make_unique<QTimer>();
    watcher_->setInterval(5);
    // A modal window runs its own event loop inside the call that opened it, so the test cannot go
    // on until this timer answers the window from within that loop.
    QObject::connect(watcher_.get(), &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* name = qobject_cast<NameDialog*>(modal)) {
        name->EditName->setText("Eve");
        name->OkButton->click();
      } else if (auto* table = qobject_cast<DailyTableWindow*>(modal); table && onTable) {
        onTable(*table);
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        messages.push_back(box->text());
        box->accept();
      } else if (modal != nullptr) {
        modal->close();
      }
    });
    watcher_->start();
    return window;
  }

  bool healthy(QNetworkAccessManager& network) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::optional<LeagueAnswer> got;
      leagueRequest(network, leagueUrl(address, "/v1/health"), "GET", {}, {}, 4096, &network,
                    [&](const LeagueAnswer& answer) { got = answer; });
      // An answer counts when it is marked as reached and carries 200; otherwise the loop pauses
      // for 50 ms and asks again, up to 100 times.
      if (QTest::qWaitFor([&] { return got.has_value(); }, 2000) && got->reached &&
          got->status == 200) {
        return true;
      }
      QTest::qWait(50);
    }
    return false;
  }

  test::TempDir folder;
  test::TempDir state;
  int port = freePort();
  // Built from port, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  QString address = "http://127.0.0.1:" + QString::number(port);
  std::vector<QString> messages;
  // Called about every 5 ms while the table is open, so it must bear being run many times on the
  // same table.
  std::function<void(DailyTableWindow&)> onTable;

private:
  std::unique_ptr<QTimer> watcher_;
};

TEST_F(LeagueWindowTest, AGamePlayedWhileTheServerIsDownIsProvenOnceItIsUpAndWatchedFromIt) {
  auto w = open();
  // The server is not there yet: the game waits in the queue.
  w->DailyGameItem->trigger();
  test::playOneGame(*w);
  const GameState played = w->engine().state();
  ASSERT_GT(played.LastScore, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->dailySender().lastNote().text == Text::SharedRetry; },
                              10000));
  EXPECT_EQ(w->dailySender().waiting(), 1U);

  League league(state.path(), port);
  ASSERT_TRUE(league.started());
  ASSERT_TRUE(healthy(w->network()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->dailySender().waiting() == 0; }, 10000));
  EXPECT_EQ(w->dailySender().lastNote().text, Text::SharedTaken)
      << DailySender::noteText(w->dailySender().lastNote(), false).toStdString();
  EXPECT_EQ(w->dailySender().lastNote().detail.toStdString(), "1");

  // A score the game did not reach is refused for good: it leaves the queue.
  const auto games = RecordingStore(folder / "games").list();
  ASSERT_EQ(games.size(), 1U);
  std::string forged = readAll(folder / "games" / games[0].fileName);
  // The pattern is five characters long with its line break, so the score starts at end + 5. With
  // a score of 120, the 120 on that line becomes 130.
  const std::size_t end = forged.rfind("\nend ");
  ASSERT_NE(end, std::string::npos);
  const std::string score = std::to_string(played.LastScore);
  ASSERT_EQ(forged.compare(end + 5, score.size(), score), 0) << forged.substr(end);
  forged.replace(end + 5, score.size(), std::to_string(played.LastScore + 10));
  // The forged copy goes straight into the queue's folder, past the window, so the sender is then
  // told to look.
  ASSERT_TRUE(DailyOutbox(folder / "daily-outbox").add(MainWindow::todayUtc(), forged));
  w->dailySender().sendWaiting();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->dailySender().waiting() == 0; }, 10000));
  EXPECT_EQ(w->dailySender().lastNote().text, Text::SharedRefused)
      << DailySender::noteText(w->dailySender().lastNote(), false).toStdString();

  // Everyone shows the proven game; its mark downloads and watches it.
  QString name;
  QString shownScore;
  QElapsedTimer open;
  open.start();
  onTable = [&](DailyTableWindow& table) {
    table.Sides->setCurrentWidget(table.Everyone);
    // A table that does not close by itself fails the test instead of holding it.
    if (open.elapsed() > 15000) {
      table.accept();
      return;
    }
    QTreeWidget* entries = table.Everyone->Entries;
    // The entry may arrive some time after the table opens. Once name is set the branch is not
    // taken again, so the mark is clicked once.
    if (entries->topLevelItemCount() == 1 && name.isEmpty()) {
      name = entries->topLevelItem(0)->text(1);
      shownScore = entries->topLevelItem(0)->text(2);
      if (auto* mark = qobject_cast<WatchMark*>(entries->itemWidget(entries->topLevelItem(0), 3))) {
        mark->click();
      }
    }
  };
  w->DailyTableItem->trigger();
  // The function refers to locals of this test, so it is dropped before they go.
  onTable = nullptr;
  EXPECT_EQ(name.toStdString(), "Eve");
  EXPECT_EQ(shownScore.toStdString(), score);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->program().watching(); }, 5000));
  EXPECT_TRUE(w->windowTitle().startsWith("Watching: Eve " + QString::fromStdString(score)))
      << w->windowTitle().toStdString();
  // Watched to its end, it ends where the game did.
  bool sawEnd = false;
  for (int i = 0; i < 200000 && w->program().watching() && !sawEnd; ++i) {
    if (test::clockEvent(*w)) {
      continue;
    }
    // A wake of more than a second is taken as the pause at the recording's end. The wakes are run
    // by hand below, so the test does not sit through the real waits.
    if (w->WatchWake.interval() > 1000) {
      sawEnd = true;
      EXPECT_EQ(w->engine().state().LastScore, played.LastScore);
    }
    w->WatchWake.stop();
    w->program().watchWake();
  }
  EXPECT_TRUE(sawEnd);
  // GoogleTest evaluates the streamed part when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}

} // namespace
} // namespace zarn
