// zarn-replay: the real engine without a screen, driven from standard input
// or from a recording of a game.
#include <iostream>
#include <sstream>
#include <string>

#include "replay/Replay.h"

int main(int argc, char* argv[]) {
  std::string error;
  const auto options = zarn::parseReplayOptions(argc, argv, error);
  if (!options) {
    std::cerr << "zarn-replay: " << error << "\n"
              << "usage: zarn-replay [--seed N] [--field P] [--speed MS] [--play FILE] "
                 "[< commands]\n";
    return 2;
  }
  std::ios::sync_with_stdio(false);
  if (!options->play) {
    zarn::Replay replay(*options);
    return replay.run(std::cin, std::cout, std::cerr);
  }
  const auto text = zarn::readRecordingFile(*options->play, error);
  if (!text) {
    std::cerr << "zarn-replay: " << error << "\n";
    return 2;
  }
  zarn::Replay replay(*options);
  std::istringstream in(*text);
  const int status = replay.run(in, std::cout, std::cerr);
  if (status == 0 && !replay.endMismatch().empty()) {
    std::cerr << "zarn-replay: " << replay.endMismatch() << "\n";
    return 3;
  }
  return status;
}
