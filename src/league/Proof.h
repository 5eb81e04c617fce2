#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fame/DailyTable.h"

namespace zarn::league {

// What a submitted recording turned out to be, and why it was refused.
enum class Verdict {
  Proven,
  NotRecording, // does not read as a recording of this Zarn
  OtherVersion, // a recording of another version of Zarn
  TooLarge,     // more bytes than a recording may have
  OverLimits,   // a field, or more ticks or layouts, than a game can have
  Truncated,    // no `end` line, cut short, or a game that does not end
  Rules,        // not played on the daily rules throughout
  OtherRules,   // the day's game under another version of the daily rules
  OtherDay,     // another day's game
  Seeds,        // rounds seeded with what no daily game draws
  Score,        // the replay does not end where the `end` line says
  Name,         // no name, or one the name entry could not have given
};

struct Proof {
  Verdict verdict = Verdict::NotRecording;
  std::string message; // in English, for the refusal's answer
  std::int32_t score = 0;
  std::string name;
};

// The short code of a verdict, as the interface gives it.
std::string_view verdictCode(Verdict verdict);

// Whether `recording` is a game of the day `date`: first that it is a
// recording within the limits, played on the daily rules with every round
// seeded as that day's rounds are, then that replaying it through the game's
// own program ends exactly where its `end` line says, as `zarn-replay --play`
// checks it. Its score and the name of that line come with a proven game.
Proof proveDailyGame(std::string_view recording, const DailyDate& date);

// Whether a player's name is one the name entry and the table could give.
bool isPlayerName(std::string_view name);

} // namespace zarn::league
