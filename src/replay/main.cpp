// zarn-replay: the real engine without a screen, driven from standard input
// or from a recording of a game.
#include <iostream>
#include <string>
#include <string_view>

#include "lang/AppInfo.h"

#include "replay/Replay.h"

namespace {

constexpr const char* Usage =
    "usage: zarn-replay [--seed N] [--field P] [--speed MS] [--daily YYYY-MM-DD] [--play FILE]\n"
    "                   [< commands]\n"
    "       zarn-replay --daily YYYY-MM-DD --record FILE [< commands]\n";

} // namespace

// Runs in one of three ways: a daily game recorded to a file, commands from standard input, or a
// recording played back. Wrong options, and files or folders that cannot be used, end with status
// 2.
int main(int argc, char* argv[]) {
  // Asked for alone, these answer and end before anything is read.
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << Usage
              << "Runs Zarn's game without a screen: one command a line on standard input (or\n"
                 "from a recording with --play), one line of JSON a command on standard output.\n"
                 "man zarn-replay has the commands.\n";
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << "zarn-replay " << zarn::versionText() << "\n";
    return 0;
  }
  std::string error;
  const auto options = zarn::parseReplayOptions(argc, argv, error);
  if (!options) {
    std::cerr << "zarn-replay: " << error << "\n" << Usage;
    return 2;
  }
  // From here on the C++ streams no longer share buffering with C stdio, so output must not mix
  // the two.
  std::ios::sync_with_stdio(false);
  if (options->record) {
    auto recorded = *options;
    recorded.recordFolder = zarn::makeRecordFolder(error);
    if (!recorded.recordFolder) {
      std::cerr << "zarn-replay: " << error << "\n";
      return 2;
    }
    int status = 0;
    {
      // The inner block destroys the replay, and the program in it, before saveDailyRecording()
      // reads the recording folder and removes it.
      zarn::Replay replay(recorded);
      status = replay.run(std::cin, std::cout, std::cerr);
      replay.endOfInput();
    }
    if (!zarn::saveDailyRecording(*recorded.recordFolder, *options->record, error)) {
      std::cerr << "zarn-replay: " << error << "\n";
      // The recording is saved even after a bad command; if saving fails as well, the status of
      // the run is kept.
      return status != 0 ? status : 2;
    }
    return status;
  }
  if (!options->play) {
    zarn::Replay replay(*options);
    return replay.run(std::cin, std::cout, std::cerr);
  }
  // The recording is read and checked before a Replay is built, so a refused file prints no state
  // lines.
  const auto text = zarn::readRecordingFile(*options->play, error);
  if (!text) {
    std::cerr << "zarn-replay: " << error << "\n";
    return 2;
  }
  zarn::Replay replay(*options);
  return replay.play(*text, std::cout, std::cerr);
}
