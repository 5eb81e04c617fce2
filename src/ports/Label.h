#pragma once

namespace zarn {

// The side-panel labels that mirror values of the game state.
enum class Label { Score, Lives, Meals, Length, Level };

} // namespace zarn
