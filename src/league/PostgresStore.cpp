// The table in PostgreSQL: for several servers on one database.
#include <array>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <type_traits>
#include <utility>

#include <libpq-fe.h>

#include "league/ConnectionPool.h"
#include "league/Store.h"

namespace zarn::league {

namespace {

// Statements by name, prepared on every connection as it is made.
struct Statement {
  const char* name;
  const char* sql;
  // How many $n placeholders the SQL has. Their types are left for the server to infer.
  int parameters;
};
// A recording already kept makes insert_game return no row, which is how submit() tells a repeat.
// keep_best replaces on a strictly higher score, so an equal one leaves the earlier game standing.
// rank_of counts the other keys' entries that are ahead, ties going to the lower id: with 50 (game
// 3), 50 (game 7) and 40 (game 9), game 7 has one ahead and ranks 2.
constexpr std::array<Statement, 7> Statements{{
    {"insert_game",
     "INSERT INTO games (day, key_hash, name, score, recording_hash, recording, received) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (recording_hash) DO NOTHING RETURNING id",
     7},
    {"find_game", "SELECT id, day, key_hash, score FROM games WHERE recording_hash = $1", 1},
    {"keep_best",
     "INSERT INTO best (day, key_hash, game, score) VALUES ($1, $2, $3, $4) "
     "ON CONFLICT (day, key_hash) DO UPDATE SET game = excluded.game, score = excluded.score "
     "WHERE excluded.score > best.score",
     4},
    {"rank_of",
     "SELECT 1 + COUNT(*) FROM best WHERE day = $1 AND key_hash <> $2 "
     "AND (score > $3 OR (score = $3 AND game < $4))",
     4},
    {"read_table",
     "SELECT g.name, b.score, b.game FROM best b JOIN games g ON g.id = b.game "
     "WHERE b.day = $1 ORDER BY b.score DESC, b.game ASC LIMIT $2 OFFSET $3",
     3},
    {"read_recording", "SELECT recording FROM games WHERE id = $1", 1},
    {"health", "SELECT 1", 0},
}};

// The one number the servers' migrations take turns on.
constexpr const char* MigrationLock = "SELECT pg_advisory_xact_lock(732646)";

// Owns one PGresult and clears it once, hence no copying. PQclear takes null, so a result libpq
// could not allocate may be held too.
class Result {
public:
  explicit Result(PGresult* r) : r_(r) {}
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  ~Result() { PQclear(r_); }
  PGresult* get() const { return r_; }
  int rows() const { return PQntuples(r_); }
  // The length comes from libpq, not from a terminator, so a binary recording with zero bytes in
  // it arrives whole.
  std::string text(int row, int column) const {
    return std::string(PQgetvalue(r_, row, column),
                       static_cast<std::size_t>(PQgetlength(r_, row, column)));
  }
  // Reads decimal digits, so the column must have been asked for in text format.
  std::int64_t number(int row, int column) const {
    return std::strtoll(PQgetvalue(r_, row, column), nullptr, 10);
  }

private:
  PGresult* r_;
};

class Connection {
public:
  explicit Connection(const std::string& address) : conn_(PQconnectdb(address.c_str())) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      // PQconnectdb gives a handle even when connecting fails. Its message belongs to that handle
      // and is copied before PQfinish frees it; the destructor does not run for a constructor that
      // throws, so the handle is closed here.
      const std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      throw StoreDown("cannot reach PostgreSQL: " + why);
    }
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { PQfinish(conn_); }

  // False once the database has dropped the connection.
  bool alive() const { return PQstatus(conn_) == CONNECTION_OK; }

  // A prepared name belongs to the one session it was made in, so a new connection knows none of
  // them until this has run.
  void prepare(const char* name, const char* sql, int parameters) {
    ok(Result(PQprepare(conn_, name, sql, parameters, nullptr)), PGRES_COMMAND_OK);
  }
  void prepareAll() {
    for (const Statement& s : Statements) {
      prepare(s.name, s.sql, s.parameters);
    }
  }

  // Fixed text with no value in it: the schema and transactions.
  void exec(const char* sql) { ok(Result(PQexec(conn_, sql)), PGRES_COMMAND_OK); }
  // For fixed text that returns rows, which exec() would take for a failure. The rows are dropped.
  void query(const char* sql) { ok(Result(PQexec(conn_, sql)), PGRES_TUPLES_OK); }

  // A prepared statement: text values, and the binary ones marked in `binary`.
  std::unique_ptr<Result> run(const char* name, const std::vector<std::string>& values,
                              ExecStatusType expected, std::uint32_t binary = 0,
                              bool binaryResult = false) {
    // These point into `values`, which outlives the call. Text parameters are read up to their
    // terminator, which std::string supplies; lengths count for the binary ones.
    std::vector<const char*> pointers;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (std::size_t i = 0; i < values.size(); ++i) {
      pointers.push_back(values[i].data());
      lengths.push_back(static_cast<int>(values[i].size()));
      // Bit i marks values[i], which is $i+1: submit() passes 1u << 5 for $6, the recording.
      formats.push_back((binary >> i) & 1u ? 1 : 0);
    }
    auto result = std::make_unique<Result>(
        PQexecPrepared(conn_, name, static_cast<int>(values.size()), pointers.data(),
                       lengths.data(), formats.data(), binaryResult ? 1 : 0));
    ok(*result, expected);
    return result;
  }

private:
  // Turns any status but the expected one into StoreDown, an SQL error as much as a lost
  // connection; withConnection() tells the two apart by alive(). Without a result the reason is
  // found on the connection.
  void ok(const Result& result, ExecStatusType expected) {
    if (!result.get() || PQresultStatus(result.get()) != expected) {
      throw StoreDown(result.get() ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn_));
    }
  }

  PGconn* conn_;
};

class PostgresStore : public Store {
public:
  explicit PostgresStore(std::string address) : address_(std::move(address)) {}

  void migrate() override {
    // A connection of its own: the pool's prepare their statements on the
    // tables this makes.
    Connection c(address_);
    // Comes before the transaction because schema_have cannot be prepared until its table exists.
    c.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, "
           "applied BIGINT NOT NULL)");
    transaction(c, [&] {
      // Held until the transaction ends. A second server waits here and reads the version after
      // the first has committed, so it finds the steps done.
      c.query(MigrationLock);
      c.prepare("schema_have", "SELECT COALESCE(MAX(version), 0) FROM schema_version", 0);
      c.prepare("schema_done", "INSERT INTO schema_version (version, applied) VALUES ($1, $2)", 2);
      // An empty schema_version gives 0, so a new database runs version 1 and up; one that has 1
      // skips it.
      const std::int64_t have = c.run("schema_have", {}, PGRES_TUPLES_OK)->number(0, 0);
      for (const Migration& m : migrations()) {
        if (m.version > have) {
          // PQexec takes several statements in one text, which a prepared statement cannot. The
          // tables and the row recording their version commit together or not at all.
          c.exec(m.postgres);
          c.run("schema_done",
                {std::to_string(m.version), std::to_string(static_cast<long long>(time(nullptr)))},
                PGRES_COMMAND_OK);
        }
      }
    });
  }

  StoredGame submit(const NewGame& game) override {
    // Sent again after a lost connection, a game that was committed after
    // all is found as the same recording: 200, never a second entry.
    return withConnection([&](Connection& conn) {
      Connection* c = &conn;
      // Made inside the work, so a second attempt starts from a fresh answer.
      StoredGame stored;
      transaction(*c, [&] {
        const std::string day = std::to_string(game.day);
        auto inserted = c->run("insert_game",
                               {day, game.keyHash, game.name, std::to_string(game.score),
                                game.recordingHash, game.recording, std::to_string(game.received)},
                               PGRES_TUPLES_OK, 1u << 5);
        // A repeat is ranked under the day and key it was first kept with, which may differ from
        // those sent now; the lookup below replaces both.
        std::string rankDay = day;
        std::string key = game.keyHash;
        if (inserted->rows() == 1) {
          stored.id = inserted->number(0, 0);
          stored.created = true;
          stored.score = game.score;
          c->run("keep_best",
                 {day, game.keyHash, std::to_string(stored.id), std::to_string(game.score)},
                 PGRES_COMMAND_OK);
        } else {
          // The insert waits for a rival insert of the same hash to finish, so at the default
          // isolation level this later statement sees the row that one committed.
          auto found = c->run("find_game", {game.recordingHash}, PGRES_TUPLES_OK);
          if (found->rows() != 1) {
            throw StoreDown("a kept recording went missing");
          }
          stored.id = found->number(0, 0);
          rankDay = found->text(0, 1);
          key = found->text(0, 2);
          stored.score = static_cast<std::int32_t>(found->number(0, 3));
        }
        // The key's own entry is left out of the count, so a game below the key's best gets the
        // rank it would have if it were the entry.
        auto rank = c->run("rank_of",
                           {rankDay, key, std::to_string(stored.score), std::to_string(stored.id)},
                           PGRES_TUPLES_OK);
        stored.rank = rank->number(0, 0);
      });
      return stored;
    });
  }

  std::vector<TableEntry> table(std::int32_t day, std::int64_t offset,
                                std::int64_t limit) override {
    return withConnection([&](Connection& conn) {
      Connection* c = &conn;
      auto rows =
          c->run("read_table", {std::to_string(day), std::to_string(limit), std::to_string(offset)},
                 PGRES_TUPLES_OK);
      std::vector<TableEntry> entries;
      for (int i = 0; i < rows->rows(); ++i) {
        TableEntry e;
        // Ranks follow from the position: with offset 20 the first row is 21. This agrees with
        // rank_of because both order by score and then by game id. An offset past the end gives an
        // empty list.
        e.rank = offset + i + 1;
        e.name = rows->text(i, 0);
        e.score = static_cast<std::int32_t>(rows->number(i, 1));
        e.game = rows->number(i, 2);
        entries.push_back(std::move(e));
      }
      return entries;
    });
  }

  std::optional<std::string> recording(std::int64_t id) override {
    return withConnection([&](Connection& conn) {
      // Asks for the result in binary: as text, a BYTEA column would come back escaped instead of
      // as the bytes stored. The id itself still goes as text.
      auto rows = conn.run("read_recording", {std::to_string(id)}, PGRES_TUPLES_OK, 0, true);
      std::optional<std::string> bytes;
      if (rows->rows() == 1) {
        bytes = rows->text(0, 0);
      }
      return bytes;
    });
  }

  // Goes through the same retry as the other calls, so a database that has restarted and accepts
  // connections again counts as healthy.
  bool healthy() override {
    try {
      return withConnection([](Connection& c) {
        c.run("health", {}, PGRES_TUPLES_OK);
        return true;
      });
    } catch (const StoreDown&) {
      return false;
    }
  }

private:
  template <typename Work> static void transaction(Connection& c, Work work) {
    ConnectionPool<Connection>::transaction<Work, StoreDown>(c, "BEGIN", std::move(work));
  }
  // Runs `work` on a pooled connection. One the database dropped (it
  // restarted) fails here first: then every idle one is as dead, so they
  // all go, and `work` runs once more on a new connection.
  template <typename Work> std::invoke_result_t<Work&, Connection&> withConnection(Work work) {
    // Work can run twice, so it must build its answer from nothing each time and bear being
    // repeated after a commit whose reply was lost.
    for (int attempt = 0;; ++attempt) {
      // Outside the try: a StoreDown from connecting goes straight to the caller, with no second
      // attempt.
      auto c = pool_.acquire();
      try {
        auto result = work(*c);
        pool_.release(std::move(c));
        return result;
      } catch (const StoreDown&) {
        // On a live connection the statement itself was refused, and a new connection would not
        // change that. A second failure is final as well. A connection whose work threw is not
        // released back to the pool.
        if (attempt > 0 || c->alive()) {
          throw;
        }
        pool_.clear();
      }
    }
  }

  std::string address_;
  // Declared after address_, which it reads through `this`. Preparing the statements needs the
  // tables, so migrate() has to have run on the database before the first pooled connection is
  // made.
  ConnectionPool<Connection> pool_{[this] {
    auto c = std::make_unique<Connection>(address_);
    c->prepareAll();
    return c;
  }};
};

} // namespace

// The address is whatever PQconnectdb accepts: a connection string or a URI.
std::unique_ptr<Store> openPostgresStore(const std::string& address) {
  return std::make_unique<PostgresStore>(address);
}

} // namespace zarn::league
