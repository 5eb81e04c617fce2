#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarn {

struct CommandLine {
  std::optional<std::uint32_t> seed;
  // A recording to play in the window (--watch FILE).
  std::optional<std::string> watch;
  bool daily = false; // --daily: the game of the day
  bool help = false;
  bool version = false;
  bool checkData = false; // --check-data, for packagers and the install test
  std::string error;      // non-empty when the arguments make no sense
};

// Reads zarn's own options: --seed N, --watch FILE, --daily, --help, --version, --check-data.
// Anything else is an error, except what Qt takes for itself (-platform, -display, ...), which is
// left to it.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

const char* usageText();

} // namespace zarn
