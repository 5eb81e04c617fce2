#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zarn::league {

// The database cannot answer now (down, restarting, full): the request gets
// a 503 and may come again; nothing half-done stays behind.
class StoreDown : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A proven game to keep. `day` is yyyymmdd; `keyHash` the hash of the
// player's key, never the key.
struct NewGame {
  std::int32_t day = 0;
  std::string keyHash;
  std::string name;
  std::int32_t score = 0;
  std::string recordingHash;
  std::string recording;
  std::int64_t received = 0; // seconds since 1970-01-01 UTC
};

struct StoredGame {
  std::int64_t id = 0;
  bool created = false; // false: the same recording was kept before
  std::int32_t score = 0;
  // Where the game stands among the best games of the day's other keys.
  std::int64_t rank = 0;
};

struct TableEntry {
  std::int64_t rank = 0;
  std::string name;
  std::int32_t score = 0;
  std::int64_t game = 0;
};

// The day's table: each key's best game, the best first; of equal scores the
// game kept first ranks above.
class Store {
public:
  virtual ~Store() = default;
  // Brings the schema up to date; run at start.
  virtual void migrate() = 0;
  // Keeps the game, and the key's best of the day with it, in one
  // transaction that is committed when this returns.
  virtual StoredGame submit(const NewGame& game) = 0;
  // `limit` entries from place `offset` + 1.
  virtual std::vector<TableEntry> table(std::int32_t day, std::int64_t offset,
                                        std::int64_t limit) = 0;
  virtual std::optional<std::string> recording(std::int64_t id) = 0;
  // Whether the database answers.
  virtual bool healthy() = 0;
};

// SQLite in the file `path` (made when missing).
std::unique_ptr<Store> openSqliteStore(const std::string& path);
// PostgreSQL at a postgresql:// address; connections are made as needed.
std::unique_ptr<Store> openPostgresStore(const std::string& address);

// The schema's versions: version k is applied once, in order, at start.
struct Migration {
  int version;
  const char* sqlite;
  const char* postgres;
};
const std::vector<Migration>& migrations();

} // namespace zarn::league
