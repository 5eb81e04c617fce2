#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "league/Store.h"

namespace zarn::league {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080; // 0: any free port
  // Connections served at once, and accepted ones that may wait for a turn;
  // past both a connection is answered 503 and closed.
  int connections = 64;
  int waitingConnections = 64;
  // Games proven at once, and submissions that may wait for a turn (each
  // for at most proofWait); past both a submission gets 503.
  int proofsAtOnce = 1;
  int proofsWaiting = 16;
  std::chrono::milliseconds proofWait{2000};
  // The whole of one request, from its first byte to the last of the
  // answer, and the wait for the next request on a kept-alive connection.
  std::chrono::milliseconds requestTime{10000};
  std::chrono::milliseconds idleTime{5000};
  // Submissions per key: the bucket's size and how fast it fills.
  double submissionsPerMinute = 20;
  double submissionBurst = 10;
  // Seconds since 1970-01-01 UTC: which days are open.
  std::function<std::int64_t()> clock;
  // One line a request: method, path, status, time. Never a header or a body.
  std::function<void(const std::string&)> log;
};

// The league's HTTP interface on a store.
class LeagueServer {
public:
  LeagueServer(Store& store, ServerOptions options);
  ~LeagueServer();
  LeagueServer(const LeagueServer&) = delete;
  LeagueServer& operator=(const LeagueServer&) = delete;

  // Binds the address: the port bound, or -1.
  int bind();
  // Serves until stop().
  bool run();
  void stop();

private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace zarn::league
