#pragma once

#include <cstddef>

namespace zarn {

// The one home of the game's limits. The rules, the window, the recording
// format and the replay all keep to these, so what one of them accepts the
// others understand. The board's own limits are in board/BoardLimits.h.

// The levels: 0 is the clear field, MaxLevel the last; the gate after it
// leads back to 0.
inline constexpr int MinLevel = 0;
inline constexpr int MaxLevel = 10;
inline constexpr int LevelCount = MaxLevel - MinLevel + 1;

// The speed is the game clock's interval in milliseconds: the scale of the
// speed dialog and of a recording, and the value at start and in a new
// settings file.
inline constexpr int MinDialogSpeed = 20;
inline constexpr int MaxDialogSpeed = 300;
inline constexpr int DefaultSpeed = 100;

// The lives a game starts with.
inline constexpr int StartLives = 3;

// The places of the hall of fame.
inline constexpr int FamePlaces = 8;

// The longest name the name entry keeps, in characters (the tables keep fewer).
inline constexpr std::size_t MaxPlayerName = 25;

} // namespace zarn
