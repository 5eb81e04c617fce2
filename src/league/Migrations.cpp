/*
 * Gives out the ordered schema steps, the same change in two SQL dialects: SQLite's first,
 * PostgreSQL's second. The PostgreSQL store's migrate() walks the list from front to back and runs
 * the steps above the version its database has recorded, so versions have to rise along it. A
 * games row keeps one recording, unique by its hash, and best points at one game per day and key.
 */
#include "league/Store.h"

namespace zarn::league {

// A version once released is never edited: a change is a new version.
const std::vector<Migration>& migrations() {
  // The best_by_rank index has the order the table is read in: score falling, then the lower game
  // id.
  static const std::vector<Migration> all = {
      {1,
       R"(CREATE TABLE games (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            day INTEGER NOT NULL,
            key_hash TEXT NOT NULL,
            name TEXT NOT NULL,
            score INTEGER NOT NULL,
            recording_hash TEXT NOT NULL UNIQUE,
            recording BLOB NOT NULL,
            received INTEGER NOT NULL);
          CREATE TABLE best (
            day INTEGER NOT NULL,
            key_hash TEXT NOT NULL,
            game INTEGER NOT NULL REFERENCES games(id),
            score INTEGER NOT NULL,
            PRIMARY KEY (day, key_hash));
          CREATE INDEX best_by_rank ON best (day, score DESC, game);)",
       R"(CREATE TABLE games (
            id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
            day INTEGER NOT NULL,
            key_hash TEXT NOT NULL,
            name TEXT NOT NULL,
            score INTEGER NOT NULL,
            recording_hash TEXT NOT NULL UNIQUE,
            recording BYTEA NOT NULL,
            received BIGINT NOT NULL);
          CREATE TABLE best (
            day INTEGER NOT NULL,
            key_hash TEXT NOT NULL,
            game BIGINT NOT NULL REFERENCES games(id),
            score INTEGER NOT NULL,
            PRIMARY KEY (day, key_hash));
          CREATE INDEX best_by_rank ON best (day, score DESC, game);)"},
  };
  return all;
}

} // namespace zarn::league
