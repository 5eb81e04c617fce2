// The shared daily table in the window: a daily game goes to the server in
// the background, "Everyone" shows the day's table or says why it cannot,
// and a game chosen there is downloaded and watched.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "FakeLeague.h"
#include "app/league/DailySender.h"
#include "app/windows/DailyTableWindow.h"
#include "app/windows/MainWindow.h"
#include "app/windows/NameDialog.h"
#include "app/windows/SharedDayView.h"
#include "app/windows/SharedTableDialog.h"
#include "mainwindow/WindowPlay.h"
#include "program/RecordingStore.h"
#include "settings/LeagueSettings.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

using test::FakeLeague;

// Runs the window against FakeLeague, a test server that gives answers scripted beforehand and
// keeps the requests it got. open() writes the given [league] section into the settings, so a test
// that needs the server's address must have it listening first. The daily table is a modal window,
// so tests work on it from inside a polling timer: onEveryone() stores a step, triggers the menu
// item and gets control back once the window has closed. A step runs again at every poll, which is
// why one-time actions are guarded by a flag.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SharedTableWindowTest : public ::testing::Test {
protected:
  std::unique_ptr<MainWindow> open(const std::string& section) {
    // The section is appended as it stands, after the options. RusLang=0 gives the English texts
    // that the tests compare with.
    std::ofstream(folder / "Zarn.ini") << "[options]\nSpeed=50\nRusLang=0\n" << section;
    MainWindow::Options options;
    options.settingsFile = folder / "Zarn.ini";
    options.recordingsFolder = folder / "games";
    auto window =
        std::make_unique<MainWindow>(DataFiles({ZARN_SOURCE_DATA_DIR}), std::move(options));
    window->AllSoundsItem->setChecked(false);
    window->program().switchAllSounds();
    watcher_ = std::make_unique<QTimer>();
    watcher_->setInterval(5);
    QObject::connect(watcher_.get(), &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) {
        return;
      }
      // Name entries and message boxes are dealt with before onModal is asked, so a step does not
      // get to see them.
      if (auto* name = qobject_cast<NameDialog*>(modal)) {
        name->EditName->setText("Eve");
        name->OkButton->click();
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        messages.push_back(box->text());
        box->accept();
      } else if (!onModal || !onModal(modal)) {
        // Reached when no step is set or the step returned false, so an unexpected window cannot
        // hold up the test.
        modal->close();
      }
    });
    watcher_->start();
    return window;
  }

  // A daily game, steered for the oldest food.
  static void playDaily(MainWindow& w) {
    w.DailyGameItem->trigger();
    test::playOneGame(w);
  }

  // Opens "Daily champions" on "Everyone" and runs `step` while it shows,
  // until it returns true (the test is done with the window) or it closes.
  void onEveryone(MainWindow& w, std::function<bool(DailyTableWindow&)> step) {
    // Started before the window opens and copied into the callback, so every poll measures from
    // this same moment.
    QElapsedTimer open;
    open.start();
    onModal = [step, open](QWidget* modal) {
      auto* table = qobject_cast<DailyTableWindow*>(modal);
      if (table == nullptr) {
        return false;
      }
      // Repeated at every poll, but it changes something only while another tab is in front.
      table->Sides->setCurrentWidget(table->Everyone);
      // A table that does not close by itself fails the test instead of holding it.
      if (step(*table) || open.elapsed() > 10000) {
        table->accept();
      }
      // True even after accept(): the window has been dealt with, and the timer must not close it
      // as well.
      return true;
    };
    // Returns only after the window has closed; the steps run meanwhile in its event loop.
    w.DailyTableItem->trigger();
    // The step refers to the caller's local variables and must not outlive this call.
    onModal = nullptr;
  }

  test::TempDir folder;
  FakeLeague league;
  std::vector<QString> messages;
  // Gets each modal window that is neither a name entry nor a message box. True leaves it open
  // until the next poll; false has it closed.
  std::function<bool(QWidget*)> onModal;

private:
  // Declared last, so destroyed first, before the onModal and messages that its callback uses.
  std::unique_ptr<QTimer> watcher_;
};

TEST_F(SharedTableWindowTest, ADailyGameIsSentAndAnEveryoneGameIsWatched) {
  ASSERT_TRUE(league.listen());
  auto w = open("[league]\nServer=" + league.address().toStdString() + "\nEnabled=1\n");
  EXPECT_EQ(w->SharedTableItem->text(), "Shared daily table...");
  playDaily(*w);
  // The game is sent in the background, so the event loop has to run for the request to arrive.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !league.requests.empty(); }, 5000));
  const auto games = RecordingStore(folder / "games").list();
  ASSERT_EQ(games.size(), 1U);
  const std::string recording = readAll(folder / "games" / games[0].fileName);
  EXPECT_EQ(league.requests[0].body.toStdString(), recording);
  // The sending must be over before the next answers are scripted, which are meant for the table
  // and the download.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->dailySender().waiting() == 0; }, 5000));

  const QByteArray table = R"({"date":"2026-12-31","rules":1,"offset":0,"next":null,"entries":[
      {"rank":1,"name":"Eve","score":40,"game":7}]})";
  // Answers are scripted in the order of the requests: first the day's table, then the recording
  // of game 7.
  league.script(FakeLeague::answer(200, table));
  league.script(FakeLeague::answer(200, QByteArray::fromStdString(recording)));
  bool tabsNamed = false;
  bool chosen = false;
  onEveryone(*w, [&](DailyTableWindow& t) {
    tabsNamed = t.Sides->tabText(0) == "Mine" && t.Sides->tabText(1) == "Everyone";
    // The table arrives some polls after the window opens, so early passes find no row. The flag
    // keeps later ones from asking for the game twice.
    if (t.Everyone->Entries->topLevelItemCount() == 1 && !chosen) {
      chosen = true;
      QTreeWidgetItem* row = t.Everyone->Entries->topLevelItem(0);
      EXPECT_EQ(row->text(1).toStdString(), "Eve");
      emit t.Everyone->Entries->itemDoubleClicked(row, 1);
    }
    return false; // it closes itself once the game has come
  });
  EXPECT_TRUE(tabsNamed);
  // The game sent, the table and the download. The 7 in the last path comes from the "game" field
  // of the chosen row.
  ASSERT_EQ(league.requests.size(), 3U);
  EXPECT_TRUE(league.requests[1].path.startsWith("/v1/daily/"));
  EXPECT_TRUE(league.requests[1].path.contains("offset=0"));
  EXPECT_EQ(league.requests[2].path.toStdString(), "/v1/games/7");
  EXPECT_TRUE(league.requests[2].authorization.isEmpty()) << "reading needs no key";
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->program().watching(); }, 5000));
  EXPECT_TRUE(messages.empty());
}

TEST_F(SharedTableWindowTest, EveryoneSaysWhenTheServerCannotBeReachedOrIsNotChosen) {
  ASSERT_TRUE(league.listen());
  const QString address = league.address();
  // Closing the server leaves a well-formed address at which nobody answers. Enabled stays 0
  // throughout this test, yet the table is still fetched: reading does not depend on that switch.
  league.close();
  auto w = open("[league]\nServer=" + address.toStdString() + "\nEnabled=0\n");
  QString said;
  onEveryone(*w, [&](DailyTableWindow& t) {
    said = t.Everyone->State->text();
    // False until the failure shows, so the window stays open while the request is under way.
    return said.startsWith("The shared table's server cannot be reached");
  });
  EXPECT_TRUE(said.contains(address)) << said.toStdString();

  // A game the server will not give is refused without a watch.
  bool chosen = false;
  ASSERT_TRUE(league.listen());
  // The address is read again after listen() and saved through the program, so the window already
  // open uses it.
  ASSERT_TRUE(w->program().writeSettings(leagueChoice(league.address().toStdString(), false)));
  league.script(FakeLeague::answer(200, R"({"date":"2026-12-31","entries":[
      {"rank":1,"name":"Bob","score":9,"game":3}]})"));
  // A successful answer one byte over the limit, so the refusal has to come from its size and not
  // from the status.
  league.script(FakeLeague::answer(200, QByteArray(MaxRecordingBytes + 1, 'x')));
  onEveryone(*w, [&](DailyTableWindow& t) {
    if (t.Everyone->Entries->topLevelItemCount() == 1 && !chosen) {
      chosen = true;
      t.Everyone->download(3);
    }
    said = t.Everyone->State->text();
    return said.startsWith("The game could not be downloaded");
  });
  EXPECT_FALSE(w->program().watching());

  ASSERT_TRUE(w->program().writeSettings(leagueChoice("", false)));
  onEveryone(*w, [&](DailyTableWindow& t) {
    said = t.Everyone->State->text();
    return said.startsWith("No shared table is chosen");
  });
  EXPECT_TRUE(said.startsWith("No shared table is chosen")) << said.toStdString();
}

TEST_F(SharedTableWindowTest, TheOptionsKeepOnlyAnAddressTheGameCanSendTo) {
  auto w = open("");
  QString problem;
  onModal = [&](QWidget* modal) {
    auto* dialog = qobject_cast<SharedTableDialog*>(modal);
    if (dialog == nullptr) {
      return false;
    }
    // An empty address marks the first poll. The address is filled in during the same pass, so the
    // block runs once.
    if (dialog->EditServer->text().isEmpty()) {
      EXPECT_FALSE(dialog->CheckShare->isChecked()) << "off by default";
      dialog->EditServer->setText("league.example.org");
      dialog->CheckShare->setChecked(true);
      dialog->OkButton->click();
      // Read between the two clicks: the first address has no scheme, so the dialog must stay open
      // and say why.
      problem = dialog->Problem->isVisible() ? dialog->Problem->text() : QString();
      dialog->EditServer->setText("https://league.example.org/zarn");
      dialog->OkButton->click();
    }
    return true;
  };
  w->SharedTableItem->trigger();
  onModal = nullptr;
  EXPECT_TRUE(problem.startsWith("A server address begins with")) << problem.toStdString();
  const LeagueSettings saved = loadLeagueSettings(w->program().iniFile());
  EXPECT_EQ(saved.Server, "https://league.example.org/zarn");
  EXPECT_TRUE(saved.Enabled);
  // The settings are checked twice, as the program holds them and as they stand on disk.
  EXPECT_NE(readAll(folder / "Zarn.ini").find("Server=https://league.example.org/zarn"),
            std::string::npos);
  EXPECT_EQ(saved.Key, "") << "the key waits for the first game sent";
  w->program().chooseLanguage(true);
  EXPECT_EQ(w->SharedTableItem->text(), "Общая таблица дня...");
}

} // namespace
} // namespace zarn
