/*
 * Turns the command line into LeagueOptions and works out the default SQLite folder. Options come
 * in name and value pairs, and the first bad one ends the parse with a message in `error`. A
 * repeated option overwrites the earlier value.
 */
#include "league/LeagueOptions.h"

#include <charconv>

namespace zarn::league {

namespace {

// ADDR:PORT, the address of IPv6 in brackets.
bool parseListen(std::string_view text, LeagueOptions& options) {
  // The last colon splits off the port, so "[::1]:8080" gives "[::1]" and "8080". Without
  // brackets, "::1:8080" is refused below, since its address still holds a colon.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) {
    return false;
  }
  std::string_view host = text.substr(0, colon);
  const std::string_view port = text.substr(colon + 1);
  if (host.front() == '[') {
    if (host.size() < 3 || host.back() != ']') {
      return false;
    }
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string_view::npos) {
    return false;
  }
  int number = 0;
  const auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
  // The whole port must be digits: "80x" stops early and an empty port does not parse. Port 0
  // passes, and the server then binds to any free port.
  if (ec != std::errc{} || ptr != port.data() + port.size() || number < 0 || number > 65535) {
    return false;
  }
  options.host = std::string(host);
  options.port = number;
  return true;
}

} // namespace

std::optional<LeagueOptions> parseLeagueOptions(int argc, const char* const argv[],
                                                std::string& error) {
  LeagueOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (name != "--listen" && name != "--state" && name != "--db" && name != "--proofs") {
      error = "unknown option " + std::string(name);
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      error = "missing value after " + std::string(name);
      return std::nullopt;
    }
    const std::string_view value = argv[++i];
    // This test decides only for --state; the other branches replace it with their own.
    bool ok = !value.empty();
    if (name == "--listen") {
      ok = parseListen(value, options);
    } else if (name == "--state") {
      options.state = std::string(value);
    } else if (name == "--db") {
      options.database = std::string(value);
      ok = value.starts_with("postgresql://") || value.starts_with("postgres://");
    } else {
      const auto [ptr, ec] =
          std::from_chars(value.data(), value.data() + value.size(), options.proofs);
      ok = ec == std::errc{} && ptr == value.data() + value.size() && options.proofs >= 1 &&
           options.proofs <= 1024;
    }
    if (!ok) {
      // The --db value is not repeated in the message, because such an address can contain a
      // password.
      error = "bad value for " + std::string(name) +
              (name == "--db" ? " (a postgresql:// address)" : ": " + std::string(value));
      return std::nullopt;
    }
  }
  // Checked after the loop, so the order of the two options does not matter.
  if (!options.state.empty() && !options.database.empty()) {
    error = "--state and --db do not go together: the table is in one place";
    return std::nullopt;
  }
  return options;
}

std::string stateFolder(std::string_view stateDirectory, std::string_view xdgStateHome,
                        std::string_view home) {
  if (!stateDirectory.empty()) {
    // "/a:/b" gives "/a"; without a colon find() returns npos and the whole value is taken.
    return std::string(stateDirectory.substr(0, stateDirectory.find(':')));
  }
  // Relative values are ignored, as the base directory rules say.
  if (!xdgStateHome.empty() && xdgStateHome.front() == '/') {
    return std::string(xdgStateHome) + "/zarn-league";
  }
  if (!home.empty()) {
    return std::string(home) + "/.local/state/zarn-league";
  }
  return {};
}

} // namespace zarn::league
