#pragma once

#include <cstdint>
#include <string>

#include "fame/DailyTable.h"

namespace zarn::league {

// A real daily game, played by a small bot through the replay (as
// `zarn-replay --daily DATE --record FILE` plays one from its input): it
// steers to the nearest food and keeps off walls, the snake and Death. The
// recording, as the window writes it; its player is `name`.
std::string playDailyGame(const DailyDate& date, const std::string& name, int maxTicks = 3000);

// The same game under another player's name: the game's name lines changed.
std::string renamed(const std::string& recording, const std::string& from, const std::string& to);

} // namespace zarn::league
