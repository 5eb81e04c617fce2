// The league's server on loopback: proofs a second on one core, the answer
// time with 64 clients at once, and the time of a table read. Bounded: a
// fixed count of requests, all to 127.0.0.1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <barrier>
#include <chrono>
#include <thread>
#include <vector>

#include <httplib.h>

#include "DailyBot.h"
#include "TestDatabases.h"
#include "league/Hashes.h"
#include "league/LeagueServer.h"
#include "league/Proof.h"

namespace {

using namespace zarn;
using namespace zarn::league;
using Clock = std::chrono::steady_clock;

// The request paths below spell this date out and Noon is counted from it, so all of them have to
// change together.
const DailyDate Day{2026, 12, 31};
// Unix seconds: midnight UTC at the start of Day, plus twelve hours.
constexpr std::int64_t Noon = 1798675200 + 12 * 3600;

// The game is played once, on the first call, and later calls share it. When several benchmark
// threads arrive together, the static's initialisation makes the others wait for the first.
const std::string& longGame() {
  static const std::string game = playDailyGame(Day, "Bench", 3000);
  return game;
}

// Pads n on the left to 64 characters: key(12) is 62 times 'c', then "12". Different n give
// different keys, so each stands for a player of its own.
std::string key(int n) {
  std::string k = std::to_string(n);
  return std::string(64 - k.size(), 'c') + k;
}

// Takes a copy because it sorts. The index is p times the count, cut to a whole number and held to
// the last entry: of 512 times, p = 0.99 reads index 506, the sixth slowest. The list must not be
// empty.
double percentile(std::vector<double> ms, double p) {
  std::sort(ms.begin(), ms.end());
  return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))];
}

// One proof of a 3,000-tick daily game, on the calling thread.
void BM_ProveDailyGame(benchmark::State& state) {
  // Fetched ahead of the loop, so playing the game is not timed as proving it.
  const std::string& game = longGame();
  for (auto _ : state) {
    const Proof proof = proveDailyGame(game, Day);
    if (proof.verdict != Verdict::Proven) {
      state.SkipWithError(proof.message.c_str());
      return;
    }
    benchmark::DoNotOptimize(proof.score);
  }
  state.SetItemsProcessed(state.iterations());
}
// One thread gives the rate of a single core; eight show how proofs hold up side by side. Real
// time is needed for the rate to be by the wall clock.
BENCHMARK(BM_ProveDailyGame)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Threads(1)
    ->Threads(8)
    ->UseRealTime();

// Members are destroyed from the last to the first: the server goes before the store it refers to,
// and the folder goes after the database in it.
struct Served {
  test::TempFolder folder;
  std::unique_ptr<Store> store = openSqliteStore((folder.path() / "league.sqlite").string());
  std::unique_ptr<LeagueServer> server;
  std::thread thread;
  int port = 0;

  explicit Served(int proofs) {
    store->migrate();
    ServerOptions options;
    // Port 0 asks the system for a free one; bind() returns which, before the thread starts and
    // any client reads it.
    options.port = 0;
    options.proofsAtOnce = proofs;
    // Above the 64 requests that can be open at once, one per client, so the queue's length is not
    // what gets measured.
    options.proofsWaiting = 128;
    options.proofWait = std::chrono::seconds(30);
    // A fixed clock keeps Day the current day whenever the benchmark is run.
    options.clock = [] { return Noon; };
    server = std::make_unique<LeagueServer>(*store, options);
    port = server->bind();
    thread = std::thread([this] { server->run(); });
  }
  ~Served() {
    // run() holds the thread until stop(), so the join has to come second; a thread destroyed
    // unjoined would end the process.
    server->stop();
    thread.join();
  }
};

// 64 clients at once: in each of 8 rounds every client sends one game of
// 3,000 ticks at the same moment, and the round ends when all are answered,
// every game proven and committed first. The answer times of all rounds give
// the percentiles; games_per_s is the rate over the whole run.
void BM_SubmitSixtyFourClients(benchmark::State& state) {
  // hardware_concurrency() may return 0 when the count is unknown.
  const int proofs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  constexpr int Clients = 64;
  constexpr int Rounds = 8;
  std::vector<std::vector<std::string>> bodies(Clients);
  for (int c = 0; c < Clients; ++c) {
    for (int r = 0; r < Rounds; ++r) {
      bodies[static_cast<std::size_t>(c)].push_back(
          renamed(longGame(), "Bench", "C" + std::to_string(c) + "-" + std::to_string(r)));
    }
  }
  std::vector<double> times;
  int refused = 0;
  double seconds = 0;
  for (auto _ : state) {
    Served served(proofs);
    // One slot per client in both lists, so the threads write without a lock; they are read only
    // after the joins.
    std::vector<std::vector<double>> each(Clients);
    std::vector<int> failed(Clients);
    std::barrier start(Clients);
    std::vector<std::thread> clients;
    const auto began = Clock::now();
    for (int c = 0; c < Clients; ++c) {
      clients.emplace_back([&, c] {
        httplib::Client client("127.0.0.1", served.port);
        client.set_read_timeout(30, 0);
        client.set_tcp_nodelay(true);
        client.set_keep_alive(true);
        const httplib::Headers auth{{"Authorization", "Bearer " + key(c)}};
        for (const std::string& body : bodies[static_cast<std::size_t>(c)]) {
          start.arrive_and_wait();
          const auto sent = Clock::now();
          const auto res = client.Post("/v1/daily/2026-12-31/games", auth, body, "text/plain");
          each[static_cast<std::size_t>(c)].push_back(
              std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
          // A failure is counted and the loop goes on: a client that left early would keep the
          // other 63 waiting at the barrier. Its time still enters the percentiles and
          // games_per_s, so read those beside refused.
          if (!res || res->status != 201) {
            ++failed[static_cast<std::size_t>(c)];
          }
        }
      });
    }
    for (auto& t : clients) {
      t.join();
    }
    seconds += std::chrono::duration<double>(Clock::now() - began).count();
    for (int c = 0; c < Clients; ++c) {
      times.insert(times.end(), each[static_cast<std::size_t>(c)].begin(),
                   each[static_cast<std::size_t>(c)].end());
      refused += failed[static_cast<std::size_t>(c)];
    }
  }
  state.counters["p50_ms"] = percentile(times, 0.50);
  state.counters["p99_ms"] = percentile(times, 0.99);
  state.counters["games_per_s"] = static_cast<double>(times.size()) / seconds;
  state.counters["refused"] = refused;
  state.counters["proofs_at_once"] = proofs;
}
BENCHMARK(BM_SubmitSixtyFourClients)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A page of 100 from a day of 10,000 players.
void BM_ReadTable(benchmark::State& state) {
  Served served(1);
  for (int i = 0; i < 10000; ++i) {
    NewGame game;
    game.day = dateNumber(Day);
    // Games go straight into the store, without a proof, each under a key of its own.
    game.keyHash = keyHash(key(i));
    game.name = "P" + std::to_string(i);
    // 7919 shares no factor with 5000, so 10,000 games spread evenly, each score from 0 to 4999
    // coming twice: i = 1 gives 2919, i = 2 gives 838.
    game.score = (i * 7919) % 5000;
    game.recording = "# game " + std::to_string(i);
    game.recordingHash = sha256Hex(game.recording);
    served.store->submit(game);
  }
  httplib::Client client("127.0.0.1", served.port);
  client.set_tcp_nodelay(true);
  std::vector<double> times;
  int page = 0;
  for (auto _ : state) {
    // Cycles through offsets 0 to 900, so 2,000 reads ask for each of the first ten pages 200
    // times.
    const std::string path = "/v1/daily/2026-12-31?offset=" + std::to_string((page++ % 10) * 100);
    const auto start = Clock::now();
    const auto res = client.Get(path.c_str());
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!res || res->status != 200) {
      state.SkipWithError("the table did not answer");
      return;
    }
  }
  state.counters["p50_ms"] = percentile(times, 0.50);
  state.counters["p99_ms"] = percentile(times, 0.99);
}
BENCHMARK(BM_ReadTable)->Iterations(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
