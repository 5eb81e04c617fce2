// The table in one SQLite file: the default, for one machine.
#include <chrono>
#include <map>
#include <mutex>
#include <utility>

#include <sqlite3.h>

#include "league/ConnectionPool.h"
#include "league/Store.h"

namespace zarn::league {

namespace {

// How long a statement keeps retrying a lock held by another connection before it fails, which
// step() turns into StoreDown.
constexpr int BusyMilliseconds = 5000;

// A recording already kept inserts nothing and so returns no row; submit() tells a new game from a
// repeated one by that alone.
const char* const InsertGame =
    "INSERT INTO games (day, key_hash, name, score, recording_hash, recording, received) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (recording_hash) DO NOTHING RETURNING id";
const char* const FindGame = "SELECT id, day, key_hash, score FROM games WHERE recording_hash = ?1";
// The strict > leaves the earlier game in place on a tie: with game 7 best at 500, game 9 at 500
// changes nothing, while 510 replaces it.
const char* const KeepBest =
    "INSERT INTO best (day, key_hash, game, score) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (day, key_hash) DO UPDATE SET game = excluded.game, score = excluded.score "
    "WHERE excluded.score > best.score";
// Counts the other keys' best games that stand above this one. If they are 900, 700 as game 3 and
// 700 as game 9, then game 5 with 700 gets 1 + 2 = 3. The key's own row is left out, so its better
// game does not push this one down. The tie rule must stay the same as the ORDER BY in ReadTable.
const char* const RankOf = "SELECT 1 + COUNT(*) FROM best WHERE day = ?1 AND key_hash <> ?2 "
                           "AND (score > ?3 OR (score = ?3 AND game < ?4))";
const char* const ReadTable =
    "SELECT g.name, b.score, b.game FROM best b JOIN games g ON g.id = b.game "
    "WHERE b.day = ?1 ORDER BY b.score DESC, b.game ASC LIMIT ?2 OFFSET ?3";
const char* const ReadRecording = "SELECT recording FROM games WHERE id = ?1";

// One connection with its statements, prepared once.
class Connection {
public:
  // NOMUTEX leaves out SQLite's own lock on the connection, so only one thread at a time may use
  // it; the pool lends it to one caller for that reason.
  explicit Connection(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      // A failed open can still hand back a handle, and no destructor runs for a constructor that
      // throws, so it is closed here, after its message has been copied.
      sqlite3_close(db_);
      throw StoreDown("cannot open " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, BusyMilliseconds);
    // In WAL mode with NORMAL syncing a commit is in the log before it
    // returns, so a killed server keeps every game it answered 201; only a
    // power cut may take the last commits (never a half one). A sync a
    // commit would cap the server at the disk's syncs a second.
    exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;");
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [sql, statement] : statements_) {
      sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
  }

  // Fixed text with no value in it: pragmas, the schema, transactions.
  void exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string why = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw StoreDown(why);
    }
  }

  // The cache is keyed by the address of the text, not by its characters, so callers pass the same
  // constant or literal each time. The statement stays the connection's own. Asking for the same
  // text again resets it, so its earlier rows must have been read by then.
  sqlite3_stmt* prepared(const char* sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) {
      sqlite3_reset(found->second);
      sqlite3_clear_bindings(found->second);
      return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
      throw StoreDown(sqlite3_errmsg(db_));
    }
    statements_.emplace(sql, statement);
    return statement;
  }

  // Steps a statement: true with a row, false when done.
  bool step(sqlite3_stmt* statement) {
    // A row's columns stay readable only until the next step or reset of the same statement.
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      return true;
    }
    if (rc != SQLITE_DONE) {
      throw StoreDown(sqlite3_errmsg(db_));
    }
    return false;
  }

  void check(int rc) {
    if (rc != SQLITE_OK) {
      throw StoreDown(sqlite3_errmsg(db_));
    }
  }

  void bind(sqlite3_stmt* s, int i, std::int64_t value) { check(sqlite3_bind_int64(s, i, value)); }
  // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the string must live
  // unchanged until the statement has been stepped; a temporary must not be passed. The same holds
  // for bindBlob.
  void bindText(sqlite3_stmt* s, int i, const std::string& text) {
    check(sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC));
  }
  void bindBlob(sqlite3_stmt* s, int i, const std::string& bytes) {
    check(sqlite3_bind_blob(s, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC));
  }

private:
  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> statements_;
};

std::string columnText(sqlite3_stmt* s, int i) {
  // The text is fetched before its length, because fetching may convert the value and change its
  // byte count. NULL becomes an empty string.
  const auto* text = sqlite3_column_text(s, i);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(sqlite3_column_bytes(s, i)))
              : std::string();
}

class SqliteStore : public Store {
public:
  explicit SqliteStore(std::string path) : path_(std::move(path)) {
    // Opened now, so that a folder that cannot hold the file stops the start.
    release(acquire());
  }

  void migrate() override {
    auto c = acquire();
    // Made ahead of the transaction's first query, which could not be prepared without this table.
    c->exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, "
            "applied INTEGER NOT NULL)");
    transaction(*c, [&] {
      sqlite3_stmt* s = c->prepared("SELECT COALESCE(MAX(version), 0) FROM schema_version");
      c->step(s);
      // 0 on a new file, so every migration runs; with 2 recorded, versions 1 and 2 are skipped
      // and 3 is applied. As the write lock is already held, a second server starting on the same
      // file waits and then reads the finished version.
      const std::int64_t have = sqlite3_column_int64(s, 0);
      // The query still stands on its one row; the reset ends its read before the schema is
      // changed.
      sqlite3_reset(s);
      for (const Migration& m : migrations()) {
        if (m.version > have) {
          c->exec(m.sqlite);
          sqlite3_stmt* done = c->prepared(
              "INSERT INTO schema_version (version, applied) VALUES (?1, strftime('%s','now'))");
          c->bind(done, 1, m.version);
          c->step(done);
        }
      }
    });
    release(std::move(c));
  }

  StoredGame submit(const NewGame& game) override {
    auto c = acquire();
    StoredGame stored;
    // SQLite writes one transaction at a time anyway; waiting here in turn
    // beats its busy handler's sleeps, which grow and favour no one.
    std::lock_guard writing(writeMutex_);
    transaction(*c, [&] {
      sqlite3_stmt* s = c->prepared(InsertGame);
      c->bind(s, 1, game.day);
      c->bindText(s, 2, game.keyHash);
      c->bindText(s, 3, game.name);
      c->bind(s, 4, game.score);
      c->bindText(s, 5, game.recordingHash);
      c->bindBlob(s, 6, game.recording);
      c->bind(s, 7, game.received);
      // The day and key to rank under. For a repeated recording they are replaced by those of the
      // kept row, so the answer describes the game as first kept, even when it comes again under
      // another key.
      std::int32_t day = game.day;
      std::string key = game.keyHash;
      if (c->step(s)) {
        stored.id = sqlite3_column_int64(s, 0);
        stored.created = true;
        stored.score = game.score;
        // Runs the INSERT to its end after its RETURNING row, since a writing statement still open
        // would block the commit.
        c->step(s);
        sqlite3_stmt* best = c->prepared(KeepBest);
        c->bind(best, 1, game.day);
        c->bindText(best, 2, game.keyHash);
        c->bind(best, 3, stored.id);
        c->bind(best, 4, game.score);
        c->step(best);
      } else {
        sqlite3_stmt* found = c->prepared(FindGame);
        c->bindText(found, 1, game.recordingHash);
        if (!c->step(found)) {
          throw StoreDown("a kept recording went missing");
        }
        stored.id = sqlite3_column_int64(found, 0);
        day = sqlite3_column_int(found, 1);
        key = columnText(found, 2);
        stored.score = sqlite3_column_int(found, 3);
        sqlite3_reset(found);
      }
      // Ranks this very game, not the key's best: a 500 from a key whose best is 900 is still
      // placed as a 500.
      sqlite3_stmt* rank = c->prepared(RankOf);
      c->bind(rank, 1, day);
      c->bindText(rank, 2, key);
      c->bind(rank, 3, stored.score);
      c->bind(rank, 4, stored.id);
      c->step(rank);
      stored.rank = sqlite3_column_int64(rank, 0);
      sqlite3_reset(rank);
    });
    release(std::move(c));
    return stored;
  }

  std::vector<TableEntry> table(std::int32_t day, std::int64_t offset,
                                std::int64_t limit) override {
    auto c = acquire();
    std::vector<TableEntry> entries;
    sqlite3_stmt* s = c->prepared(ReadTable);
    c->bind(s, 1, day);
    c->bind(s, 2, limit);
    c->bind(s, 3, offset);
    while (c->step(s)) {
      TableEntry e;
      // Ranks follow position, so equal scores get different ones: with offset 20 the first entry
      // is 21. An offset past the end gives an empty list.
      e.rank = offset + static_cast<std::int64_t>(entries.size()) + 1;
      e.name = columnText(s, 0);
      e.score = sqlite3_column_int(s, 1);
      e.game = sqlite3_column_int64(s, 2);
      entries.push_back(std::move(e));
    }
    release(std::move(c));
    return entries;
  }

  std::optional<std::string> recording(std::int64_t id) override {
    auto c = acquire();
    sqlite3_stmt* s = c->prepared(ReadRecording);
    c->bind(s, 1, id);
    std::optional<std::string> bytes;
    if (c->step(s)) {
      const auto* blob = static_cast<const char*>(sqlite3_column_blob(s, 0));
      // An empty blob comes back as a null pointer, which std::string may not be given, hence the
      // "". An unknown id leaves the optional empty instead.
      bytes = std::string(blob ? blob : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    }
    sqlite3_reset(s);
    release(std::move(c));
    return bytes;
  }

  // Acquiring may have to open a connection, so a file that cannot be opened also counts as
  // unhealthy.
  bool healthy() override {
    try {
      auto c = acquire();
      sqlite3_stmt* s = c->prepared("SELECT 1");
      const bool row = c->step(s);
      sqlite3_reset(s);
      release(std::move(c));
      return row;
    } catch (const StoreDown&) {
      return false;
    }
  }

private:
  // BEGIN IMMEDIATE takes the write lock at once, so the transaction never
  // fails half-way for another's write.
  template <typename Work> static void transaction(Connection& c, Work work) {
    ConnectionPool<Connection>::transaction<Work, StoreDown>(c, "BEGIN IMMEDIATE", std::move(work));
  }
  std::unique_ptr<Connection> acquire() { return pool_.acquire(); }
  // Reached only when the work succeeded. If it throws, the caller's unique_ptr closes the
  // connection instead, and SQLite rolls back whatever transaction was open on it.
  void release(std::unique_ptr<Connection> c) { pool_.release(std::move(c)); }

  std::string path_;
  std::mutex writeMutex_;
  // The factory reads path_ through `this` whenever a connection is made, so path_ must be set
  // before the pool is first used.
  ConnectionPool<Connection> pool_{[this] { return std::make_unique<Connection>(path_); }};
};

} // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& path) {
  return std::make_unique<SqliteStore>(path);
}

} // namespace zarn::league
