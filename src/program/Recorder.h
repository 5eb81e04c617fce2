#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fame/FameTable.h"
#include "game/GameLimits.h"
#include "program/Recording.h"

namespace zarn {

// What a game starts from, besides the hall of fame: the replay lays the same
// waiting round out from it.
struct GameStart {
  int fieldSize = 30;
  int speed = DefaultSpeed;
  int level = 0;
  std::uint32_t seed = 0;
  // The cells the last game's Death and drug held (they keep the first food
  // off them) and whether the turn of the present tick is still open.
  int deathColumn = 0;
  int deathRow = 0;
  int drugColumn = 0;
  int drugRow = 0;
  bool keyOpen = true;
};

// Writes one game as zarn-replay commands while it is played. A clock event
// only counts; the count is written out when something else happens, so a
// tick costs an increment. What happens during a clock event (a round's seed,
// a name entry) is written before that event.
class Recorder {
public:
  void begin(const GameStart& start, const FameTable& fame);
  bool active() const { return active_; }
  // Active and not cut short: events are still written.
  bool writing() const { return active_ && !cutShort_; }
  // Clock events of the game so far; a game without any is not kept.
  std::int64_t ticks() const { return ticks_; }

  void tickStarts();
  void tickDone();
  // Something that happened during the present event and that the replay
  // must know before it: `seed` and `name`.
  void note(RecordedCommand command);
  // A command, once it has run.
  void command(RecordedCommand command);
  // The hall-of-fame place the game took (0 for none), with its entry.
  void entered(int place, const FameEntry& entry);
  // That place, kept whether or not a game is being recorded.
  int place() const { return place_; }

  // The game goes on in a way the commands cannot say: the recording ends
  // here, marked so, and nothing more is added until the next begin.
  void cut(std::string_view reason);
  bool cutShort() const { return cutShort_; }
  // The lines written so far (the ticks of the present run not yet among them).
  const std::string& text() const { return text_; }

  // Ends the recording with the game's end state; the text, or nothing when
  // no tick was recorded. Inactive afterwards.
  std::optional<std::string> finish(std::int32_t lastScore, std::int32_t lives, std::int32_t level);
  void drop() { active_ = false; }

private:
  void line(const RecordedCommand& command);
  void flushTicks(std::int64_t keep);

  std::string text_;
  bool active_ = false;
  bool cutShort_ = false;
  bool inTick_ = false;
  std::int64_t pending_ = 0;
  std::int64_t ticks_ = 0;
  std::vector<RecordedCommand> notes_;
  int place_ = 0;
  FameEntry entry_;
};

} // namespace zarn
