// The league's server as it runs: real HTTP on 127.0.0.1, real SQLite and a
// real PostgreSQL, recordings of real daily games.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "DailyBot.h"
#include "TestDatabases.h"
#include "league/Hashes.h"
#include "league/LeagueServer.h"
#include "program/DailyRules.h"
#include "program/Recording.h"

namespace zarn::league {
namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;

// Noon of the day every test plays, UTC.
const DailyDate Day{2026, 12, 31};
// Still open for games at Noon of the day after.
const DailyDate DayBefore{2026, 12, 30};
// In seconds since 1970. With the server's clock standing here, 2026-12-30 is still open,
// 2026-12-29 is closed and 2027-01-01 has not begun.
constexpr std::int64_t Noon = 1798675200 + 12 * 3600;

// A well-formed key of 64 hex digits, different for each n: key(12) is 62 times a and then 12.
std::string key(int n) {
  std::string k = std::to_string(n);
  return std::string(64 - k.size(), 'a') + k;
}

// The recordings the tests send, played once for the whole program.
struct Games {
  std::string good = playDailyGame(Day, "Alpha", 1500);
  std::string dayBefore = playDailyGame(DayBefore, "Beta", 400);
};
// The static is built on the first call, also when several threads make it, so both games are
// played just once and the tests share the same bytes.
const Games& games() {
  static const Games g;
  return g;
}

// Hands f each line without its newline and puts one after each result, so the text always ends in
// a newline unless it is empty. For example "a\nb" becomes f("a"), newline, f("b"), newline. A
// closing newline does not count as the start of one more, empty line.
std::string replaceLines(const std::string& text,
                         const std::function<std::string(std::string)>& f) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    out += f(line) + "\n";
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return out;
}

// The same game with its score raised by one.
std::string changedScore(const std::string& text) {
  // The score stands between "end " and the next space, so "end 120 " becomes "end 121 ".
  // Everything after it stays as it was, and no longer fits the score.
  const std::size_t end = text.rfind("\nend ") + 5;
  const std::size_t space = text.find(' ', end);
  const long long score = std::stoll(text.substr(end, space - end));
  return text.substr(0, end) + std::to_string(score + 1) + text.substr(space);
}

// The day's game as later rules would seed it.
std::string otherRules(const std::string& text) {
  std::uint32_t round = 0;
  return replaceLines(text, [&round](std::string line) {
    if (line.starts_with("seed ")) {
      // The first seed line gets round 0's seed, the second round 1's and so on, all for the
      // version after the current one. The other lines pass through unchanged.
      line = "seed " + std::to_string(dailySeed(dateNumber(Day), round++, DailyRules::Version + 1));
    }
    return line;
  });
}

enum class Backend { Sqlite, Postgres };

// Runs each test once on SQLite and once on PostgreSQL. SetUp opens an empty store, the test calls
// serve() with the options it needs, and TearDown stops the server before the store goes away.
class LeagueServerTest : public ::testing::TestWithParam<Backend> {
protected:
  void SetUp() override {
    if (GetParam() == Backend::Postgres) {
      // CI installs PostgreSQL: a machine without it fails here, never skips.
      ASSERT_EQ(test::Postgres::missing(), "") << "PostgreSQL 15 is not installed";
      ASSERT_TRUE(test::postgres().started()) << "the tests' PostgreSQL did not start";
      // A new database for each test, so that no game of an earlier one shows up in its ranks or
      // tables.
      store_ = openPostgresStore(test::postgres().freshDatabase());
    } else {
      store_ = openSqliteStore((folder_.path() / "league.sqlite").string());
    }
    // Must come before serve(), since the server works on this store from its first request.
    store_->migrate();
  }

  // Host, port, log and proofsAtOnce are set here whatever the caller passes; a clock of the
  // caller's own is kept.
  void serve(ServerOptions options = {}) {
    options.host = "127.0.0.1";
    options.port = 0;
    options.proofsAtOnce = 4;
    if (!options.clock) {
      options.clock = [] { return Noon; };
    }
    // Requests are served on other threads than the test's, so the lines are gathered under a
    // lock.
    options.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex_);
      log_.push_back(line);
    };
    server_ = std::make_unique<LeagueServer>(*store_, options);
    // With port 0 the system picks one, and bind() tells which. It comes before the thread starts,
    // so port_ is known by the time a test makes a client.
    port_ = server_->bind();
    ASSERT_GT(port_, 0);
    // run() does not return until stop() is called, hence a thread of its own.
    thread_ = std::thread([this] { server_->run(); });
  }

  void TearDown() override {
    if (server_) {
      server_->stop();
      // The thread has to be joined before the fixture is destroyed: destroying a std::thread that
      // is still joinable ends the whole program.
      thread_.join();
    }
  }

  httplib::Client client() {
    httplib::Client c("127.0.0.1", port_);
    // A post is answered only after the game has been proven, which may take a while with many at
    // once.
    c.set_read_timeout(20, 0);
    return c;
  }

  // Without a value the Authorization header is left out altogether, which is a different case
  // from a header with a bad key.
  httplib::Result post(const DailyDate& date, const std::string& body,
                       std::optional<std::string> authorization, const char* type = "text/plain") {
    httplib::Headers headers;
    if (authorization) {
      headers.emplace("Authorization", *authorization);
    }
    return client().Post(("/v1/daily/" + formatDailyDate(date) + "/games").c_str(), headers, body,
                         type);
  }

  std::mutex logMutex_;
  std::vector<std::string> log_;
  test::TempFolder folder_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<LeagueServer> server_;
  std::thread thread_;
  int port_ = 0;
};

TEST_P(LeagueServerTest, AnswersEachRequestOfTheTable) {
  serve();
  const std::string bearer = "Bearer " + key(1);
  struct Case {
    const char* what;
    DailyDate date;
    std::string body;
    std::optional<std::string> authorization;
    int status;
    const char* error; // empty for a kept game
    const char* type = "text/plain";
  };
  // Everything up to the last "end ", so the game is there but its end line is not.
  std::string truncated = games().good.substr(0, games().good.rfind("end "));
  // The order counts: the first case stores the game, and the next two must find it there and
  // answer 200. The bad key drops one digit and adds a g, so it has the right length but is not
  // hex. The recording that is too big is over by a single byte.
  const Case cases[] = {
      {"good", Day, games().good, bearer, 201, ""},
      {"the same again", Day, games().good, bearer, 200, ""},
      {"the same by another key", Day, games().good, "Bearer " + key(2), 200, ""},
      {"a changed score", Day, changedScore(games().good), bearer, 422, "not-proven"},
      {"another day's game", Day, games().dayBefore, bearer, 422, "other-day"},
      {"a wrong rules version", Day, otherRules(games().good), bearer, 422, "other-rules"},
      {"no key", Day, games().good, std::nullopt, 401, "no-key"},
      {"a bad key", Day, games().good, "Bearer " + key(1).substr(1) + "g", 401, "bad-key"},
      {"a key too short", Day, games().good, "Bearer abc", 401, "bad-key"},
      {"too big", Day, std::string(MaxRecordingBytes + 1, 'x'), bearer, 413, "too-large"},
      {"truncated", Day, truncated, bearer, 422, "truncated"},
      {"garbage", Day,
       "\x7f"
       "ELF\x01\x02 not a game at all\n",
       bearer, 400, "not-a-recording"},
      {"empty", Day, "", bearer, 400, "not-a-recording"},
      {"sent as a form", Day, games().good, bearer, 415, "content-type",
       "application/x-www-form-urlencoded"},
      {"a day not yet begun", DailyDate{2027, 1, 1}, games().good, bearer, 422, "day-not-begun"},
      {"a closed day", DailyDate{2026, 12, 29}, games().good, bearer, 422, "day-closed"},
  };
  // Zero until the first game is kept. The repeats, also the one by another key, must then name
  // that same game instead of a new one.
  std::int64_t firstId = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto res = post(c.date, c.body, c.authorization, c.type);
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, c.status) << res->body;
    const json body = json::parse(res->body);
    if (*c.error) {
      EXPECT_EQ(body.value("error", ""), c.error) << res->body;
      EXPECT_FALSE(body.value("message", "").empty());
    } else {
      if (firstId == 0) {
        firstId = body.at("game").get<std::int64_t>();
      }
      EXPECT_EQ(body.at("game").get<std::int64_t>(), firstId);
      EXPECT_EQ(body.at("rank").get<std::int64_t>(), 1);
    }
  }
  // Yesterday is still open.
  const auto yesterday = post(DayBefore, games().dayBefore, bearer);
  ASSERT_TRUE(yesterday);
  EXPECT_EQ(yesterday->status, 201) << yesterday->body;

  // The table holds the one game, and gives it back byte for byte.
  const auto table = client().Get("/v1/daily/2026-12-31");
  ASSERT_TRUE(table);
  ASSERT_EQ(table->status, 200);
  const json t = json::parse(table->body);
  EXPECT_EQ(t.at("date"), "2026-12-31");
  EXPECT_EQ(t.at("rules"), DailyRules::Version);
  // Three posts were accepted, but they were one and the same game, so there is one entry.
  ASSERT_EQ(t.at("entries").size(), 1u);
  EXPECT_EQ(t["entries"][0].at("name"), "Alpha");
  EXPECT_EQ(t["entries"][0].at("game"), firstId);
  const auto recording = client().Get(("/v1/games/" + std::to_string(firstId)).c_str());
  ASSERT_TRUE(recording);
  EXPECT_EQ(recording->status, 200);
  EXPECT_EQ(recording->body, games().good);
  EXPECT_EQ(client().Get("/v1/games/999999")->status, 404);
  // Well-formed, but no day of the calendar.
  EXPECT_EQ(client().Get("/v1/daily/2026-02-30")->status, 400);
  EXPECT_EQ(client().Get("/v1/health")->status, 200);

  // A line a request, and none with a key or a body in it.
  std::lock_guard lock(logMutex_);
  // The server's threads may still be writing lines, so the log is read under its lock.
  EXPECT_GE(log_.size(), std::size(cases));
  for (const std::string& line : log_) {
    EXPECT_EQ(line.find(key(1)), std::string::npos) << line;
    // The hash must stay out of the log as well as the key itself.
    EXPECT_EQ(line.find(keyHash(key(1))), std::string::npos) << line;
    EXPECT_EQ(line.find("Zarn"), std::string::npos) << line;
    EXPECT_EQ(line.find("Alpha"), std::string::npos) << line;
  }
}

TEST_P(LeagueServerTest, KeepsEachKeysBestAndPagesTheTable) {
  serve();
  // Three keys; the second sends a better game later, under its own name.
  const std::string low = playDailyGame(Day, "Low", 300);
  const std::string high = games().good;
  // All three keys send the same low game, renamed, so their scores are equal and only the order
  // of arrival can rank them.
  ASSERT_EQ(post(Day, renamed(low, "Low", "One"), "Bearer " + key(1))->status, 201);
  ASSERT_EQ(post(Day, renamed(low, "Low", "Two"), "Bearer " + key(2))->status, 201);
  // A better game by a key that already has one is kept as a new game, hence 201 again.
  ASSERT_EQ(post(Day, renamed(high, "Alpha", "Two"), "Bearer " + key(2))->status, 201);
  ASSERT_EQ(post(Day, renamed(low, "Low", "Three"), "Bearer " + key(3))->status, 201);
  const json first = json::parse(client().Get("/v1/daily/2026-12-31?limit=2")->body);
  ASSERT_EQ(first.at("entries").size(), 2u);
  EXPECT_EQ(first["entries"][0].at("name"), "Two");
  EXPECT_EQ(first["entries"][0].at("rank"), 1);
  // Of equal scores the one kept first ranks above.
  EXPECT_EQ(first["entries"][1].at("name"), "One");
  // The offset to ask for next: the page began at 0 and held two entries.
  EXPECT_EQ(first.at("next"), 2);
  const json second = json::parse(client().Get("/v1/daily/2026-12-31?offset=2&limit=2")->body);
  ASSERT_EQ(second.at("entries").size(), 1u);
  EXPECT_EQ(second["entries"][0].at("name"), "Three");
  // Ranks count from the top of the whole table: the first entry after an offset of 2 is third.
  EXPECT_EQ(second["entries"][0].at("rank"), 3);
  EXPECT_TRUE(second.at("next").is_null());
  // Values out of range are refused, not moved to the nearest one allowed.
  EXPECT_EQ(client().Get("/v1/daily/2026-12-31?limit=0")->status, 400);
  EXPECT_EQ(client().Get("/v1/daily/2026-12-31?offset=-1")->status, 400);
}

TEST_P(LeagueServerTest, LimitsSubmissionsPerKey) {
  ServerOptions options;
  // Two submissions may come at once and then one a minute, so the third in a row is refused. The
  // second counts too, though it only repeats a stored game.
  options.submissionBurst = 2;
  options.submissionsPerMinute = 1;
  serve(options);
  EXPECT_EQ(post(Day, games().good, "Bearer " + key(1))->status, 201);
  EXPECT_EQ(post(Day, games().good, "Bearer " + key(1))->status, 200);
  const auto refused = post(Day, games().good, "Bearer " + key(1));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  EXPECT_EQ(json::parse(refused->body).at("error"), "too-many");
  EXPECT_GE(std::stoi(refused->get_header_value("Retry-After")), 1);
  // Another key is not held back.
  EXPECT_EQ(post(Day, games().good, "Bearer " + key(2))->status, 200);
}

TEST_P(LeagueServerTest, ASlowClientLosesItsConnection) {
  ServerOptions options;
  // The limit is on the request as a whole. A timeout on each single read would never fire here,
  // as a byte arrives every 200 ms.
  options.requestTime = 1500ms;
  options.connections = 2;
  serve(options);
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port_));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // A byte every 200 ms: each read is quick enough, the request never is.
  const std::string request =
      "GET /v1/health HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(100, 'z') + "\r\n\r\n";
  const auto started = std::chrono::steady_clock::now();
  bool cut = false;
  for (const char ch : request) {
    // MSG_NOSIGNAL makes sending to a closed connection fail with an error; otherwise SIGPIPE
    // would end the test program.
    if (::send(sock, &ch, 1, MSG_NOSIGNAL) != 1) {
      cut = true;
      break;
    }
    // Others are served meanwhile.
    if (ch == 'z') {
      EXPECT_EQ(client().Get("/v1/health")->status, 200);
    }
    std::this_thread::sleep_for(200ms);
    char byte = 0;
    // Zero means the server has closed its side. While the connection is open and silent the call
    // returns -1 at once, and the next byte goes out.
    if (::recv(sock, &byte, 1, MSG_DONTWAIT) == 0) {
      cut = true;
      break;
    }
  }
  ::close(sock);
  EXPECT_TRUE(cut);
  // The request is 146 bytes long and would take over 29 seconds to send, so an end before 4
  // seconds can only be the server's doing.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
}

TEST_P(LeagueServerTest, AFloodOfHeadersIsCutAtARecordingsSize) {
  serve();
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port_));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // Without these limits a server that neither reads nor closes would hang the test.
  timeval wait{2, 0};
  ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  // Lines each short enough, more of them than a request may carry, then
  // the end of the headers: a request the library alone would answer.
  const std::string line = "X-Pad: " + std::string(8000, 'p') + "\r\n";
  std::string request = "GET /v1/health HTTP/1.1\r\nHost: x\r\n";
  ::send(sock, request.data(), request.size(), MSG_NOSIGNAL);
  // Goes 1 MiB past the greatest size of a recording, in lines of 8009 bytes. A send that fails
  // means the server has closed or stopped reading, which is reason enough to stop.
  for (std::size_t sent = 0; sent < MaxRecordingBytes + 1024 * 1024; sent += line.size()) {
    if (::send(sock, line.data(), line.size(), MSG_NOSIGNAL) < 0) {
      break;
    }
  }
  ::send(sock, "\r\n", 2, MSG_NOSIGNAL);
  // Filled with zeros, and recv gets one byte less than its size, so it can be read as a string
  // whatever arrives.
  char answer[64] = {};
  const ssize_t got = ::recv(sock, answer, sizeof answer - 1, 0);
  ::close(sock);
  // How the server turns the flood away is left open: a reset, a silent close or an error status
  // will all do, but not a 200.
  EXPECT_FALSE(got > 0 && std::string(answer).starts_with("HTTP/1.1 200")) << answer;
  // The flood must cost only its own connection.
  EXPECT_EQ(client().Get("/v1/health")->status, 200);
}

TEST_P(LeagueServerTest, RefusesConnectionsPastItsBound) {
  ServerOptions options;
  options.connections = 2;
  options.waitingConnections = 1;
  serve(options);
  // Opens a connection and sends nothing on it. The caller closes the socket.
  const auto connect = [this] {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port_));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    return sock;
  };
  // Two served, one waiting: all three silent, the fourth is told at once.
  std::vector<int> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(connect());
    // Time for the server to take up each connection before the next one comes, so that the first
    // two are being served when the third has to wait.
    std::this_thread::sleep_for(50ms);
  }
  const int extra = connect();
  timeval wait{2, 0};
  ::setsockopt(extra, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  char answer[64] = {};
  // No request was sent on this socket, so the 503 has to come from the connection alone.
  const ssize_t got = ::recv(extra, answer, sizeof answer - 1, 0);
  EXPECT_GT(got, 0);
  EXPECT_TRUE(std::string(answer).starts_with("HTTP/1.1 503")) << answer;
  ::close(extra);
  for (const int sock : held) {
    ::close(sock);
  }
}

TEST_P(LeagueServerTest, SixtyFourClientsAtOnce) {
  ServerOptions options;
  // serve() allows four proofs at once, so most of the 64 games must queue. Room for all of them
  // and a long wait keep any from being turned away as too many.
  options.proofsWaiting = 64;
  options.proofWait = 10s;
  serve(options);
  const std::string game = playDailyGame(Day, "Many", 600);
  constexpr int Clients = 64;
  std::vector<std::thread> clients;
  // Sized before the threads start, and each thread writes only at its own index, so no lock is
  // needed.
  std::vector<int> statuses(Clients);
  std::vector<std::int64_t> ids(Clients);
  for (int i = 0; i < Clients; ++i) {
    clients.emplace_back([&, i] {
      const auto res =
          post(Day, renamed(game, "Many", "P" + std::to_string(i)), "Bearer " + key(i));
      // -1 stands for no answer at all, to tell it from any HTTP status.
      statuses[static_cast<std::size_t>(i)] = res ? res->status : -1;
      if (res && res->status == 201) {
        ids[static_cast<std::size_t>(i)] = json::parse(res->body).at("game").get<std::int64_t>();
      }
    });
  }
  for (auto& t : clients) {
    t.join();
  }
  for (int i = 0; i < Clients; ++i) {
    EXPECT_EQ(statuses[static_cast<std::size_t>(i)], 201) << "client " << i;
  }
  std::sort(ids.begin(), ids.end());
  // Sorting brings equal numbers together, so unique() returns the end only if no two clients were
  // given the same game.
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
  const json table = json::parse(client().Get("/v1/daily/2026-12-31?limit=1000")->body);
  EXPECT_EQ(table.at("entries").size(), static_cast<std::size_t>(Clients));
}

// The names given here end each test's name, which shows on which database it failed.
INSTANTIATE_TEST_SUITE_P(Databases, LeagueServerTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& param) {
                           return param.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

// PostgreSQL goes away under a serving server and comes back: meanwhile the
// answers are 503, and afterwards the server serves again by itself.
TEST(LeaguePostgresTest, RecoversFromARestartOfTheDatabase) {
  ASSERT_EQ(test::Postgres::missing(), "") << "PostgreSQL 15 is not installed";
  test::Postgres& pg = test::postgres();
  ASSERT_TRUE(pg.started());
  // Declared before the server, which holds on to it, so it is also destroyed after it.
  auto store = openPostgresStore(pg.freshDatabase());
  store->migrate();
  ServerOptions options;
  options.port = 0;
  options.clock = [] { return Noon; };
  LeagueServer server(*store, options);
  const int port = server.bind();
  ASSERT_GT(port, 0);
  // This test has no fixture behind it, so it starts, stops and joins the server's thread itself.
  std::thread serving([&server] { server.run(); });
  httplib::Client c("127.0.0.1", port);
  c.set_read_timeout(20, 0);
  const httplib::Headers auth{{"Authorization", "Bearer " + key(7)}};
  EXPECT_EQ(c.Get("/v1/health")->status, 200);
  // Several requests at once leave several connections in the pool, all of
  // which the restart kills; more than the requests made while it is down.
  std::vector<std::thread> readers;
  for (int i = 0; i < 8; ++i) {
    readers.emplace_back([port] {
      httplib::Client r("127.0.0.1", port);
      for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(r.Get("/v1/daily/2026-12-31")->status, 200);
      }
    });
  }
  for (auto& t : readers) {
    t.join();
  }

  ASSERT_TRUE(pg.stop());
  // The health answer depends on the database too, not just on the server being up.
  EXPECT_EQ(c.Get("/v1/health")->status, 503);
  const auto down = c.Post("/v1/daily/2026-12-31/games", auth, games().good, "text/plain");
  ASSERT_TRUE(down);
  EXPECT_EQ(down->status, 503);
  EXPECT_EQ(json::parse(down->body).at("error"), "database");
  EXPECT_FALSE(down->get_header_value("Retry-After").empty());
  EXPECT_EQ(c.Get("/v1/daily/2026-12-31")->status, 503);

  ASSERT_TRUE(pg.start());
  // The very first request after the restart must succeed, though the connections left in the pool
  // are dead.
  EXPECT_EQ(c.Get("/v1/health")->status, 200);
  const auto up = c.Post("/v1/daily/2026-12-31/games", auth, games().good, "text/plain");
  ASSERT_TRUE(up);
  // A 201 and not a 200: the post made while the database was down left no game behind.
  EXPECT_EQ(up->status, 201) << up->body;
  // Comes before the join, which would otherwise wait for ever on run().
  server.stop();
  serving.join();
}

} // namespace
} // namespace zarn::league
