// The shared daily table's client: the queue of games to send, what each
// answer does to it, and reading the server's answers as outside input.
#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "FakeLeague.h"
#include "app/league/DailyOutbox.h"
#include "app/league/DailySender.h"
#include "app/league/LeagueClient.h"
#include "settings/LeagueSettings.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

using namespace std::chrono_literals;
using test::FakeLeague;

// The sender made by makeSender() takes this as its current day, so the tests give the same result
// on whatever date they run.
constexpr DailyDate Day{2026, 12, 31};
const std::string Game = "Zarn recording\nfield 30\nend\n";

// Each test gets its own folder, settings, fake server and queue. The sender is declared last and
// so destroyed first, while the settings and network manager it was given still exist.
class DailySenderTest : public ::testing::Test {
protected:
  // No sender is made here, so that a test can first write the settings, or leave them unwritten
  // to see how a new sender starts.
  void SetUp() override {
    ASSERT_TRUE(ini.open(dir / "Zarn.ini"));
    ASSERT_TRUE(league.listen());
  }
  // Called again, this stands for a restart of the game: the new sender gets the same settings and
  // the same outbox folder, and nothing else carries over. The waits are short so that a retry
  // fits well inside the 5 s that settled() allows.
  void makeSender() {
    sender = std::make_unique<DailySender>(
        network, ini, [this](const IniFile::Edit& edit) { return ini.write(edit); }, dir / "outbox",
        [] { return Day; });
    sender->setWaits(50ms, 200ms);
  }
  // The choice is saved before a sender is made, so a new one starts with sharing already on. A
  // sender that exists already is kept, and only the settings change.
  void switchOn(const QString& address) {
    ASSERT_TRUE(saveLeagueChoice(ini, address.toStdString(), true));
    if (!sender) {
      makeSender();
    }
  }
  // A new DailyOutbox reads the folder at each call, so the count is what lies on disk and not
  // what the sender believes.
  std::size_t waiting() const { return DailyOutbox(dir / "outbox").list().size(); }
  // The server records a request before the client has dealt with its answer, so a count alone
  // would be too early; the sender must be idle as well. The count is of all requests since the
  // list was last cleared: after one game, the next is awaited with 2.
  bool settled(std::size_t requests) {
    return QTest::qWaitFor([&] { return league.requests.size() >= requests && !sender->sending(); },
                           5000);
  }

  test::TempDir dir;
  IniFile ini;
  QNetworkAccessManager network;
  FakeLeague league;
  std::unique_ptr<DailySender> sender;
};

TEST_F(DailySenderTest, OffByDefaultNothingLeavesTheMachine) {
  makeSender();
  sender->dailyGameKept(Day, Game);
  // Something that must not happen cannot be waited for, so the event loop runs for 100 ms to give
  // a request the chance to show itself.
  QTest::qWait(100);
  EXPECT_TRUE(league.requests.empty());
  EXPECT_EQ(waiting(), 0U);
  EXPECT_EQ(loadLeagueSettings(ini).Key, "") << "no key before the first use";
}

TEST_F(DailySenderTest, AGameGoesWithTheKeyAndLeavesTheQueueOnceTaken) {
  // The extra slash at the end is deliberate: the path expected below must still start with a
  // single one.
  switchOn(league.address() + "/");
  sender->dailyGameKept(Day, Game);
  ASSERT_TRUE(settled(1));
  // A copy, because the list grows with the second game and this request is compared with it at
  // the end.
  const test::FakeRequest request = league.requests[0];
  EXPECT_EQ(request.method.toStdString(), "POST");
  EXPECT_EQ(request.path.toStdString(), "/v1/daily/2026-12-31/games");
  EXPECT_EQ(request.body.toStdString(), Game);
  const std::string key = loadLeagueSettings(ini).Key;
  ASSERT_TRUE(isLeagueKey(key)) << "made on the first use and kept";
  EXPECT_EQ(request.authorization.toStdString(), "Bearer " + key);
  ASSERT_TRUE(QTest::qWaitFor([&] { return waiting() == 0; }, 2000));
  EXPECT_EQ(sender->lastNote().text, Text::SharedTaken);
  EXPECT_EQ(sender->lastNote().detail.toStdString(), "3");
  // The next game goes with the same key.
  sender->dailyGameKept(Day, Game + "\n");
  // The list was not cleared, so the second game brings the count to two.
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(league.requests[1].authorization.toStdString(), request.authorization.toStdString());
}

TEST_F(DailySenderTest, EachAnswerKeepsOrDropsTheGameAsItSays) {
  struct Case {
    const char* what;
    QByteArray answer;
    bool kept;
    Text note;
  };
  const QByteArray refusal = R"({"error":"score-mismatch","message":"the replay ends at 40"})";
  // An answer that settles this very game (201, 200, 422, 413) takes it out of the queue. The
  // others may come from a passing state or from something that is not the league at all, so the
  // game must stay for a later try.
  const Case cases[] = {
      {"taken", FakeLeague::answer(201, R"({"game":1,"score":5,"rank":1})"), false,
       Text::SharedTaken},
      {"had it already", FakeLeague::answer(200, R"({"game":1,"score":5,"rank":1})"), false,
       Text::SharedTaken},
      {"refused with reasons", FakeLeague::answer(422, refusal), false, Text::SharedRefused},
      {"too large", FakeLeague::answer(413, R"({"error":"too-large"})"), false,
       Text::SharedRefused},
      {"busy", FakeLeague::answer(503, R"({"error":"busy"})", "Retry-After: 1\r\n"), true,
       Text::SharedRetry},
      {"too many", FakeLeague::answer(429, R"({"error":"too-many"})", "Retry-After: 1\r\n"), true,
       Text::SharedRetry},
      {"not our server", FakeLeague::answer(404, R"({"error":"not-found"})"), true,
       Text::SharedRetry},
      {"a proxy's page", FakeLeague::answer(403, "<html>no</html>"), true, Text::SharedRetry},
      {"a redirect", FakeLeague::answer(302, "", "Location: http://127.0.0.1:1/\r\n"), true,
       Text::SharedRetry},
      {"a server error", FakeLeague::answer(500, "oops"), true, Text::SharedRetry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old sender has to go before the queue is emptied and the next answer scripted; a pending
    // retry from the previous case could otherwise use up this case's answer. It also makes
    // switchOn() build a new sender, whose last note cannot come from an earlier case.
    sender.reset();
    for (const DailyOutbox::Game& game : DailyOutbox(dir / "outbox").list()) {
      DailyOutbox(dir / "outbox").remove(game);
    }
    league.requests.clear();
    league.script(c.answer);
    switchOn(league.address());
    // Longer than settled() waits, so the sender's own retry does not run while a kept game is
    // being checked.
    sender->setWaits(10s, 10s);
    sender->dailyGameKept(Day, Game);
    ASSERT_TRUE(settled(1));
    EXPECT_EQ(waiting(), c.kept ? 1U : 0U);
    EXPECT_EQ(sender->lastNote().text, c.note);
  }
}

TEST_F(DailySenderTest, NothingIsLostWhileTheServerIsDownAndItGoesOnceItIsUp) {
  // Port and address are read while the server still listens. It comes back later on the same
  // port, so the saved address is right again without a change of settings.
  const quint16 port = league.port();
  const QString address = league.address();
  league.close();
  switchOn(address);
  sender->dailyGameKept(Day, Game);
  sender->dailyGameKept(Day, Game + "second\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return sender->lastNote().text == Text::SharedRetry; }, 5000));
  EXPECT_EQ(waiting(), 2U);
  // A restart of the game finds them waiting.
  sender.reset();
  makeSender();
  // Longer than the longest wait of 200 ms, which gives a retry the time to fail. The games must
  // outlast that too.
  QTest::qWait(300);
  EXPECT_EQ(waiting(), 2U);
  ASSERT_TRUE(league.listen(port));
  // Asks for the queue to be sent now that the server answers, instead of leaving it to a wait.
  sender->sendWaiting();
  ASSERT_TRUE(settled(2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return waiting() == 0; }, 5000));
  EXPECT_EQ(league.requests[0].body.toStdString(), Game) << "the oldest first";
  EXPECT_EQ(league.requests[1].body.toStdString(), Game + "second\n");
}

TEST_F(DailySenderTest, AGameOfAClosedDayIsGivenUpUnsent) {
  switchOn(league.address());
  // Eleven days before the sender's day. The game is put straight into the folder, as one left
  // over from an earlier run would be.
  DailyOutbox(dir / "outbox").add({2026, 12, 20}, Game);
  sender->sendWaiting();
  QTest::qWait(100);
  EXPECT_TRUE(league.requests.empty());
  EXPECT_EQ(waiting(), 0U);
  EXPECT_EQ(sender->lastNote().text, Text::SharedDayClosed);
}

TEST(DailyOutboxTest, TheQueueIsBoundedAndTheOldestMakesRoom) {
  test::TempDir dir;
  DailyOutbox outbox(dir / "outbox");
  for (std::size_t k = 0; k < DailyOutbox::MaxGames; ++k) {
    ASSERT_TRUE(outbox.add(Day, "game " + std::to_string(k)));
  }
  std::vector<DailyOutbox::Game> dropped;
  ASSERT_TRUE(outbox.add(Day, "one more", &dropped));
  const std::vector<DailyOutbox::Game> games = outbox.list();
  ASSERT_EQ(games.size(), DailyOutbox::MaxGames);
  ASSERT_EQ(dropped.size(), 1U);
  // Turns count from 1, so the first game filled in has turn 1 and is the one dropped. Turn 2 is
  // then the oldest left, and the new game has MaxGames + 1.
  EXPECT_EQ(dropped[0].turn, 1U);
  EXPECT_EQ(games.front().turn, 2U);
  EXPECT_EQ(games.back().turn, DailyOutbox::MaxGames + 1);
  // Bytes count too: a game as large as the whole queue leaves nothing else.
  std::vector<DailyOutbox::Game> all;
  // One byte over the limit: even with all older games gone the new one does not fit, so add()
  // reports failure and the queue ends up empty.
  EXPECT_FALSE(outbox.add(Day, std::string(DailyOutbox::MaxBytes + 1, 'x'), &all));
  EXPECT_TRUE(outbox.list().empty());
  // What is not the outbox's own stays.
  test::writeBytes(dir / "outbox" / "notes.txt", "mine");
  // The link has a name like that of a queued game, so only its being a link can keep it off the
  // list.
  std::filesystem::create_symlink(dir / "outbox" / "notes.txt",
                                  dir / "outbox" / "2026-12-31-000009.zarn");
  EXPECT_TRUE(outbox.list().empty());
}

TEST(LeagueClientTest, AnAnswerLargerThanAskedIsNotRead) {
  FakeLeague league;
  ASSERT_TRUE(league.listen());
  QNetworkAccessManager network;
  // Declared too large, and too large without a declared length.
  league.script(FakeLeague::answer(200, QByteArray(5000, 'x')));
  // With no Content-Length the body ends where the connection closes, so the limit can only be
  // noticed while the bytes arrive.
  league.script("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(5000, 'x'));
  // Exactly the limit of 1000 bytes, which still counts as fitting.
  league.script(FakeLeague::answer(200, QByteArray(1000, 'x')));
  for (const bool fits : {false, false, true}) {
    std::optional<LeagueAnswer> got;
    leagueRequest(network, leagueUrl(league.address(), "/v1/games/1"), "GET", {}, {}, 1000,
                  &network, [&](const LeagueAnswer& answer) { got = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 5000));
    EXPECT_EQ(got->reached, fits);
    EXPECT_EQ(got->tooLarge, !fits);
    // An oversized body is not handed over cut short: the caller gets no bytes at all.
    EXPECT_EQ(got->body.size(), fits ? 1000 : 0);
  }
}

TEST(LeagueClientTest, ATablePageIsReadAsOutsideInput) {
  const auto page = parseLeagueTable(
      R"({"date":"2026-12-31","rules":3,"offset":0,"next":100,"entries":[
          {"rank":1,"name":"Ann\u0007\nB","score":120,"game":9},
          {"rank":2,"name":"A very long name that goes on and on","score":90,"game":4}]})");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->date.toStdString(), "2026-12-31");
  ASSERT_EQ(page->entries.size(), 2U);
  // The bell character and the line break each become one blank, hence two between Ann and B.
  EXPECT_EQ(page->entries[0].name.toStdString(), "Ann  B");
  EXPECT_EQ(page->entries[0].game, 9);
  EXPECT_EQ(page->entries[1].name.size(), static_cast<qsizetype>(MaxPlayerName));
  EXPECT_EQ(page->next, std::optional<std::int64_t>(100));
  // One bad entry rejects the whole page. After the three that are no JSON object come a page
  // without entries, then entries with the game missing, a game of 0, a fractional score, a number
  // as name and a text as rank.
  const char* bad[] = {
      "",
      "[]",
      "garbage",
      R"({"date":"2026-12-31"})",
      R"({"date":"2026-12-31","entries":[{"rank":1,"name":"A","score":1}]})",
      R"({"date":"2026-12-31","entries":[{"rank":1,"name":"A","score":1,"game":0}]})",
      R"({"date":"2026-12-31","entries":[{"rank":1,"name":"A","score":1.5,"game":2}]})",
      R"({"date":"2026-12-31","entries":[{"rank":1,"name":7,"score":1,"game":2}]})",
      R"({"date":"2026-12-31","entries":[{"rank":"1","name":"A","score":1,"game":2}]})",
  };
  for (const char* body : bad) {
    EXPECT_FALSE(parseLeagueTable(body)) << body;
  }
  QByteArray many = R"({"date":"2026-12-31","entries":[)";
  // The loop includes LeaguePage itself, so it writes one entry more than a page may hold.
  for (int k = 0; k <= LeaguePage; ++k) {
    many += QByteArray(k ? "," : "") + R"({"rank":1,"name":"A","score":1,"game":2})";
  }
  EXPECT_FALSE(parseLeagueTable(many + "]}")) << "more than a page";
}

} // namespace
} // namespace zarn
