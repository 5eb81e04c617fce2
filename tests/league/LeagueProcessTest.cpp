// The programs themselves: zarn-league killed in the middle of its work, and
// zarn-replay recording a daily game for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DailyBot.h"
#include "TestDatabases.h"

extern char** environ;

namespace zarn::league {
namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;

// Binding to port 0 makes the kernel choose a port, which getsockname then reads back. The socket
// is closed before the return so that the server can bind the same number itself.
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

// Owns one running zarn-league. A pid_ of -1 means there is no process to signal, and leaving the
// scope ends the process with SIGTERM.
class LeagueProcess {
public:
  LeagueProcess(const std::string& state, int port) : port_(port) {
    std::vector<std::string> words{ZARN_LEAGUE_PROGRAM, "--listen",
                                   "127.0.0.1:" + std::to_string(port), "--state", state};
    // These pointers lead into the strings of words, so words must stay unchanged until the spawn
    // is done. The null pointer marks the end of the list.
    std::vector<char*> argv;
    for (auto& w : words) {
      argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A failed spawn must leave -1, so that kill() does nothing and ready() just runs out of
    // tries.
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
    }
    ::posix_spawn_file_actions_destroy(&actions);
  }
  ~LeagueProcess() { kill(SIGTERM); }

  // Asks up to 100 times with 50 ms between, so a server that refuses connections at once gets
  // about five seconds to come up.
  bool ready() const {
    httplib::Client c("127.0.0.1", port_);
    for (int i = 0; i < 100; ++i) {
      if (auto res = c.Get("/v1/health"); res && res->status == 200) {
        return true;
      }
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  // Waits for the process to end, so its port and state folder are free when this returns.
  // Resetting pid_ makes a second call, such as the destructor's, harmless.
  void kill(int signal) {
    if (pid_ > 0) {
      ::kill(pid_, signal);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
    }
  }

private:
  pid_t pid_ = -1;
  int port_;
};

// A key of 64 hex digits, different for each n: key(7) is 63 times b and then 7.
std::string key(int n) {
  std::string k = std::to_string(n);
  return std::string(64 - k.size(), 'b') + k;
}

TEST(LeagueProcessTest, AKillLeavesEveryAnsweredGameAndNothingElse) {
  test::TempFolder state;
  const int port = freePort();
  // The program runs on the real clock, so the game has to be today's.
  const DailyDate today = dateOfSeconds(static_cast<std::int64_t>(::time(nullptr)));
  const std::string game = playDailyGame(today, "Base", 300);
  const std::string path = "/v1/daily/" + formatDailyDate(today) + "/games";

  std::mutex mutex;
  std::map<std::string, std::string> sent;      // name: recording
  std::map<std::string, std::int64_t> answered; // name: game
  {
    LeagueProcess server(state.path().string(), port);
    ASSERT_TRUE(server.ready());
    std::atomic<bool> go{true};
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
      senders.emplace_back([&, t] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(5, 0);
        for (int n = 0; go && n < 200; ++n) {
          const std::string name = "K" + std::to_string(t) + "-" + std::to_string(n);
          const std::string body = renamed(game, "Base", name);
          {
            // Noted before the request goes out: a game the server keeps but can't answer for must
            // still be found in sent.
            std::lock_guard lock(mutex);
            sent[name] = body;
          }
          // A key of its own for each game, since the table keeps only the best of each key.
          // Thread 3's game 5 gets key(3005), and n stays below 200, so no two threads share one.
          const auto res = c.Post(path.c_str(), {{"Authorization", "Bearer " + key(t * 1000 + n)}},
                                  body, "text/plain");
          // No answer at all means the connection broke, as it does after the kill, so this sender
          // is done.
          if (!res) {
            return;
          }
          if (res->status == 201) {
            std::lock_guard lock(mutex);
            answered[name] = json::parse(res->body).at("game").get<std::int64_t>();
          }
        }
      });
    }
    // Waits for 24 answers, or about two seconds, so that the kill falls while the senders are
    // still at work.
    for (int i = 0; i < 200; ++i) {
      {
        std::lock_guard lock(mutex);
        if (answered.size() >= 24) {
          break;
        }
      }
      std::this_thread::sleep_for(10ms);
    }
    // SIGKILL can't be caught, so the server gets no chance to finish or tidy up.
    server.kill(SIGKILL);
    go = false;
    for (auto& t : senders) {
      t.join();
    }
  }
  // With no answered game the checks below would pass without testing anything.
  ASSERT_GE(answered.size(), 1u);

  LeagueProcess again(state.path().string(), port);
  ASSERT_TRUE(again.ready());
  httplib::Client c("127.0.0.1", port);
  // At most 4 × 200 = 800 games were sent, so one page of 1000 holds them all.
  const auto table = c.Get(("/v1/daily/" + formatDailyDate(today) + "?limit=1000").c_str());
  ASSERT_TRUE(table);
  const json entries = json::parse(table->body).at("entries");
  std::map<std::string, std::int64_t> kept;
  for (const auto& e : entries) {
    kept[e.at("name").get<std::string>()] = e.at("game").get<std::int64_t>();
  }
  for (const auto& [name, id] : answered) {
    ASSERT_TRUE(kept.contains(name)) << name;
    EXPECT_EQ(kept[name], id);
  }
  // Whatever else is kept was sent, and is kept whole: a game whose answer
  // the kill cut off may be there too, but never a part of one.
  for (const auto& [name, id] : kept) {
    ASSERT_TRUE(sent.contains(name)) << name;
    const auto recording = c.Get(("/v1/games/" + std::to_string(id)).c_str());
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->body, sent[name]) << name;
  }
}

TEST(ReplayRecordTest, RecordsTheDailyGameThatPlayProves) {
  test::TempFolder folder;
  const std::string file = (folder.path() / "daily.zarn").string();
  const std::string commands = "name Rec\\nkey left\\ntick 5\\nkey up\\ntick 5\\n";
  const std::string record = "printf '" + commands +
                             "' | " ZARN_REPLAY_PROGRAM " --daily 2026-12-31 --record " + file +
                             " >/dev/null";
  ASSERT_EQ(std::system(record.c_str()), 0);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string recording = text.str();
  ASSERT_FALSE(recording.empty());
  // Ended as the window's recordings end: its close, then its end line.
  const std::size_t last = recording.rfind('\n', recording.size() - 2);
  // The search starts before the closing newline, so it finds the one in front of the last line.
  EXPECT_TRUE(recording.substr(last + 1).starts_with("end ")) << recording;
  EXPECT_NE(recording.find("\nclose\n"), std::string::npos);
  const std::string play = ZARN_REPLAY_PROGRAM " --play " + file + " >/dev/null";
  EXPECT_EQ(std::system(play.c_str()), 0);
  // Only with --daily.
  const std::string alone =
      std::string(ZARN_REPLAY_PROGRAM) + " --record " + file + " </dev/null >/dev/null 2>&1";
  EXPECT_NE(std::system(alone.c_str()), 0);
}

} // namespace
} // namespace zarn::league
