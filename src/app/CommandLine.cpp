/*
 * Turns the argument list into a CommandLine in one pass from left to right, and holds the help
 * text. The first argument that makes no sense ends the pass with error set, while options read
 * before it stay in the result, so a caller has to look at error first. Nothing is acted on here:
 * the options only set fields.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace zarn {

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      result.help = true;
    } else if (argument == "--version") {
      result.version = true;
    } else if (argument == "--check-data") {
      result.checkData = true;
    } else if (argument == "--seed") {
      if (i + 1 >= arguments.size()) {
        result.error = "--seed needs a number";
        return result;
      }
      // Stepping i past the value keeps the loop from reading it as an option.
      const std::string& value = arguments[++i];
      std::uint32_t seed = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      // Both tests are needed: 4294967296 overflows and sets ec, while 12x parses as 12 and only
      // the end pointer shows the rest. A minus sign fails too, as the type is unsigned.
      if (ec != std::errc{} || end != value.data() + value.size()) {
        result.error = "--seed needs a number from 0 to 4294967295, not \"" + value + "\"";
        return result;
      }
      result.seed = seed;
    } else if (argument == "--watch") {
      // An empty name, as from an unset shell variable in quotes, counts as missing.
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        result.error = "--watch needs a recording file";
        return result;
      }
      result.watch = arguments[++i];
    } else if (argument == "--daily") {
      result.daily = true;
    } else if (argument.rfind("--", 0) == 0) {
      // This test has to come after the known options, which begin with two dashes as well.
      result.error = "unknown option " + argument;
      return result;
    }
    // Single-dash arguments belong to Qt (-platform offscreen, -display :1, ...).
  }
  return result;
}

// The text is a string literal: it lasts for the whole run and is not the caller's to free.
const char* usageText() {
  return "Usage: zarn [--seed N] [--watch FILE] [--daily]\n"
         "       zarn --help | --version | --check-data\n"
         "A snake game: steer with the arrow keys, eat, grow, leave through the gate.\n"
         "\n"
         "  --seed N      start with a fixed random seed, so a game can be replayed\n"
         "  --watch FILE  play a recorded game in the window; any key gives the game back\n"
         "  --daily       start the game of the day (UTC), the same for every player\n"
         "  -h, --help    show this text and exit\n"
         "  --version     show the version and exit\n"
         "  --check-data  say where each data file was found, or that it is missing,\n"
         "                and exit (status 1 when one is missing or unusable)\n"
         "\n"
         "Settings and the hall of fame are kept in Zarn.ini: in the working directory\n"
         "if one is there, else in $XDG_CONFIG_HOME/zarn (~/.config/zarn). The last 20\n"
         "games and those of the hall of fame are kept in $XDG_DATA_HOME/zarn/games\n"
         "(~/.local/share/zarn/games), and so are those of the daily table.\n";
}

} // namespace zarn
