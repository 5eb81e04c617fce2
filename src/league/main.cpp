// zarn-league: the shared daily table, where every score is proven by
// playing its recording again.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <sys/stat.h>

#include "lang/AppInfo.h"
#include "league/LeagueOptions.h"
#include "league/LeagueServer.h"

namespace {

constexpr const char* Usage =
    "usage: zarn-league [--listen ADDR:PORT] [--state DIR | --db postgresql://...] [--proofs N]\n";

// An unset variable and an empty one look the same to the caller, and no null pointer reaches a
// std::string.
const char* env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

} // namespace

// Exits with 2 when the options are wrong or no folder can be found, 1 when the table, the
// listening or the serving fails, and 0 otherwise.
int main(int argc, char* argv[]) {
  using namespace zarn::league;
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << Usage
              << "Keeps the shared table of Zarn's daily game: every game sent to it is replayed\n"
                 "and kept only when it ends as its recording says. man zarn-league tells more.\n";
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << "zarn-league " << zarn::versionText() << "\n";
    return 0;
  }
  std::string error;
  const auto options = parseLeagueOptions(argc, argv, error);
  if (!options) {
    std::cerr << "zarn-league: " << error << "\n" << Usage;
    return 2;
  }

  // Signals are taken by one thread that stops the server, never inside a
  // handler; every thread made from here on keeps them blocked.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  std::mutex logMutex;
  // The lock keeps lines from different threads whole. The mutex is held by reference, so it is
  // declared before the server that gets this function and outlives it.
  const auto log = [&logMutex](const std::string& line) {
    std::lock_guard lock(logMutex);
    std::cerr << line << '\n';
  };

  std::unique_ptr<Store> store;
  try {
    if (!options->database.empty()) {
      store = openPostgresStore(options->database);
      log("zarn-league: table in PostgreSQL");
    } else {
      std::string folder = options->state;
      if (folder.empty()) {
        folder = stateFolder(env("STATE_DIRECTORY"), env("XDG_STATE_HOME"), env("HOME"));
      }
      if (folder.empty()) {
        std::cerr << "zarn-league: no folder for the table: give --state DIR\n";
        return 2;
      }
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      if (ec) {
        std::cerr << "zarn-league: cannot make " << folder << ": " << ec.message() << "\n";
        return 1;
      }
      ::chmod(folder.c_str(), 0700);
      store = openSqliteStore(folder + "/league.sqlite");
      log("zarn-league: table in " + folder + "/league.sqlite");
    }
    // Done before the server exists, so no request can meet an old schema.
    store->migrate();
  } catch (const StoreDown& e) {
    std::cerr << "zarn-league: " << e.what() << "\n";
    return 1;
  }

  ServerOptions serverOptions;
  serverOptions.host = options->host;
  serverOptions.port = options->port;
  // hardware_concurrency() may return 0 when the count is unknown. With 8 cores and no --proofs, 8
  // proofs run at once and 32 may wait.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  serverOptions.proofsAtOnce = options->proofs > 0 ? options->proofs : static_cast<int>(cores);
  serverOptions.proofsWaiting = 4 * serverOptions.proofsAtOnce;
  serverOptions.log = log;
  LeagueServer server(*store, serverOptions);
  const int port = server.bind();
  if (port < 0) {
    std::cerr << "zarn-league: cannot listen on " << options->host << ":" << options->port << ": "
              << std::strerror(errno) << "\n";
    return 1;
  }
  log("zarn-league: listening on " + options->host + ":" + std::to_string(port));

  // Started only after the early returns, since destroying a thread that is still joinable ends
  // the program. A signal that came earlier is not lost: being blocked, it stays pending until
  // sigwait takes it.
  std::thread stopper([&server, signals] {
    int signal = 0;
    sigwait(&signals, &signal);
    server.stop();
  });
  const bool served = server.run();
  // Whatever ended the serving, the stopper ends too.
  pthread_kill(stopper.native_handle(), SIGTERM);
  // The stopper uses `server` by reference, so it must be finished before main returns and
  // destroys it.
  stopper.join();
  return served ? 0 : 1;
}
