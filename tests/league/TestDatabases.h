#pragma once

// Real databases for the league's tests: SQLite in a temporary folder, and a
// PostgreSQL 15 of the test's own, made with initdb and run with pg_ctl on a
// temporary folder and a Unix socket only (as the postgres user when the
// tests run as root). Nothing listens on a network port.
#include <filesystem>
#include <memory>
#include <string>

#include "league/Store.h"

namespace zarn::league::test {

// A fresh folder under the system's temporary one, removed with the object.
class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

class Postgres {
public:
  // Empty when the server's programs are not installed.
  static std::string missing();
  Postgres();
  ~Postgres();
  Postgres(const Postgres&) = delete;
  Postgres& operator=(const Postgres&) = delete;

  bool started() const { return started_; }
  // A new empty database: its postgresql:// address.
  std::string freshDatabase();
  bool stop();
  bool start();

private:
  bool run(const std::string& command);

  TempFolder folder_;
  std::string socket_;
  int port_ = 5432;
  bool asPostgres_ = false;
  bool started_ = false;
  int databases_ = 0;
};

// The shared instance of a test program, started at its first use.
Postgres& postgres();

} // namespace zarn::league::test
