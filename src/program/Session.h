#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarn {

class FameTable;

// What a command is to the session that runs when it comes.
enum class CommandKind {
  Play,  // a key, the pause, a new game
  Rules, // a level, a speed, a field setup: what the game is played on changes
  Other, // every other command
};

// What a session does before such a command runs.
enum class Yield {
  Stay,       // the command runs in the session
  LeaveFirst, // the session is left, then the command runs
  LeaveOnly,  // leaving the session is all the command does
};

// One way to play: the player's own game, the game of the day, a recording
// watched. A session holds what differs between them (the rules it plays
// on, how its rounds are seeded, the table a score enters and its name
// entry, whether it is recorded, what the title says); the program runs one
// at a time and asks the one in force, never which kind it is.
class Session {
public:
  virtual ~Session() = default;

  virtual Yield yieldTo(CommandKind kind) const = 0;
  // The seed of the next round start; none: the player's own seeds.
  virtual std::optional<std::uint32_t> roundSeed() { return std::nullopt; }
  // What a final score must reach for the name entry.
  virtual int fameMinScore() const = 0;
  // The name entry, for a game that made the table.
  virtual void askName() = 0;
  // The table at a game's end, with the game's entry.
  virtual void showTable() = 0;
  // The table a recording of its games starts from; none: not recorded.
  virtual const FameTable* recordedTable() const = 0;
  // What the title and the panel say while it runs; empty for a plain game.
  virtual std::string caption(bool russian) const = 0;
  // A game of the session has ended and its recording was kept as `saved`
  // (empty when none was): true when the session is over with it.
  virtual bool gameEnded(const std::string& saved) = 0;
  // The session is left by a command (`why` in the recording's words): it
  // ends its game, if it has one, and gives the player's own game back.
  virtual void leave(std::string_view why) = 0;
};

} // namespace zarn
