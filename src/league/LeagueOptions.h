#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarn::league {

struct LeagueOptions {
  std::string host = "127.0.0.1";
  int port = 8080;
  // The SQLite folder (--state DIR); empty: found as stateFolder() says.
  std::string state;
  // A postgresql:// address (--db); empty: SQLite.
  std::string database;
  int proofs = 0; // 0: one a processor
};

// Parses the command line; on error returns nullopt and fills `error`.
std::optional<LeagueOptions> parseLeagueOptions(int argc, const char* const argv[],
                                                std::string& error);

// Where SQLite keeps the table without --state: $STATE_DIRECTORY (the first
// of its folders, as systemd sets it), else $XDG_STATE_HOME/zarn-league, else
// $HOME/.local/state/zarn-league; empty when none of them is set.
std::string stateFolder(std::string_view stateDirectory, std::string_view xdgStateHome,
                        std::string_view home);

} // namespace zarn::league
