// zarn-replay: the real engine without a screen, driven from standard input.
#include <iostream>
#include <string>

#include "replay/Replay.h"

int main(int argc, char* argv[]) {
  std::string error;
  const auto options = zarn::parseReplayOptions(argc, argv, error);
  if (!options) {
    std::cerr << "zarn-replay: " << error << "\n"
              << "usage: zarn-replay [--seed N] [--field P] [--speed MS] < commands\n";
    return 2;
  }
  std::ios::sync_with_stdio(false);
  zarn::Replay replay(*options);
  return replay.run(std::cin, std::cout, std::cerr);
}
