/*
 * Gives the tests temporary folders and a PostgreSQL server of their own, driven through its
 * command-line programs. The first call of postgres() builds the server's files in such a folder
 * and starts it. After that each freshDatabase() adds a database and returns the address to open
 * it with.
 */
#include "TestDatabases.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

namespace zarn::league::test {

namespace {

const std::string Bin = "/usr/lib/postgresql/15/bin/";

// Closes the quotes around each single quote: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (const char ch : text) {
    out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  }
  return out + "'";
}

} // namespace

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zarn-league-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error("no temporary folder");
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports failure without throwing, as a destructor must.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string Postgres::missing() {
  for (const char* program : {"initdb", "pg_ctl", "createdb"}) {
    if (::access((Bin + program).c_str(), X_OK) != 0) {
      return Bin + program;
    }
  }
  return {};
}

Postgres::Postgres() {
  if (!missing().empty()) {
    return;
  }
  // The server refuses to run as root: the postgres user owns its files.
  asPostgres_ = ::geteuid() == 0;
  if (asPostgres_) {
    const passwd* user = ::getpwnam("postgres");
    if (!user || ::chown(folder_.path().c_str(), user->pw_uid, user->pw_gid) != 0) {
      return;
    }
  }
  socket_ = folder_.path().string();
  // Between 5432 and 25431. Without TCP it only names the socket file.
  port_ = 5432 + static_cast<int>(::getpid() % 20000);
  const std::string data = (folder_.path() / "data").string();
  started_ =
      run(Bin + "initdb -D " + shellQuoted(data) + " -U zarn --auth=trust -E UTF8 >/dev/null") &&
      start();
}

Postgres::~Postgres() {
  if (started_) {
    stop();
  }
}

bool Postgres::run(const std::string& command) {
  // Quoted once more as a whole, so that the inner shell gets the command unchanged.
  const std::string line =
      asPostgres_ ? "runuser -u postgres -- sh -c " + shellQuoted(command) : command;
  return std::system(line.c_str()) == 0;
}

bool Postgres::start() {
  const std::string data = (folder_.path() / "data").string();
  // No TCP at all: the socket in the test's folder is the only way in.
  return run(Bin + "pg_ctl -D " + shellQuoted(data) + " -l " + shellQuoted(data + "/../log") +
             " -w -t 30 -o " +
             shellQuoted("-k " + socket_ + " -p " + std::to_string(port_) +
                         " -c listen_addresses='' -c fsync=off") +
             " start >/dev/null");
}

bool Postgres::stop() {
  const std::string data = (folder_.path() / "data").string();
  // A fast stop ends open sessions instead of waiting for them.
  return run(Bin + "pg_ctl -D " + shellQuoted(data) + " -m fast -w -t 30 stop >/dev/null");
}

std::string Postgres::freshDatabase() {
  const std::string name = "league" + std::to_string(++databases_);
  if (!run(Bin + "createdb -h " + shellQuoted(socket_) + " -p " + std::to_string(port_) +
           " -U zarn " + name)) {
    throw std::runtime_error("createdb failed");
  }
  return "postgresql:///" + name + "?host=" + socket_ + "&port=" + std::to_string(port_) +
         "&user=zarn";
}

Postgres& postgres() {
  // Destroyed when the program exits: the server stops first, then its folder is removed.
  static Postgres instance;
  return instance;
}

} // namespace zarn::league::test
