#pragma once

namespace zarn {

// The side-panel labels that mirror values of the game state.
enum class Label { LScore, LHead, LLong, LabLon, Llev };

} // namespace zarn
