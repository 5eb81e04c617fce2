/*
 * Sends each recorded command to the game's set-up or to the target that plays it, unpacking the
 * arguments from the command's number slots and text.
 */
#include "program/CommandRunner.h"

namespace zarn {

void runCommand(const RecordedCommand& command, GameSetUp& setUp, CommandTarget& target) {
  const auto& n = command.numbers;
  switch (command.command) {
  case Command::Key:
    target.key(recordedSteering(n[0]));
    break;
  case Command::Tick:
    target.ticks(n[0]);
    break;
  case Command::Pause:
    target.pause();
    break;
  case Command::New:
    target.newGame();
    break;
  case Command::Close:
    target.close();
    break;
  case Command::Level:
    target.level(static_cast<int>(n[0]));
    break;
  case Command::Speed:
    target.speed(static_cast<int>(n[0]));
    break;
  case Command::Name:
    target.name(command.text);
    break;
  case Command::Seed:
    setUp.useRoundSeed(static_cast<std::uint32_t>(n[0]));
    break;
  case Command::Field:
    setUp.useField(static_cast<int>(n[0]));
    break;
  case Command::Fame:
    // One command fills one row: n[0] is the place, n[1] the score, and the name travels in the
    // text.
    setUp.setFamePlace(static_cast<int>(n[0]), {command.text, static_cast<std::int32_t>(n[1])});
    break;
  case Command::Round:
    // Death's column and row come first, then the drug's; a nonzero n[4] leaves the turn open.
    setUp.layRound(static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                   static_cast<int>(n[3]), n[4] != 0);
    break;
  case Command::End:
    target.end(command);
    break;
  }
}

} // namespace zarn
