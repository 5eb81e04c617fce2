#pragma once

#include <cstdint>
#include <optional>

namespace zarn {

// The pad's controls that mean something to the game, whatever pad it is.
enum class PadButton { DpadUp, DpadDown, DpadLeft, DpadRight, Start, South, Other };

// What a pad event asks of the game: an arrow key, the pause command, or the
// key that starts a waiting game.
enum class PadAction { None, Up, Down, Left, Right, Pause, StartGame };

// Turns pad events into the game's commands. Each new direction, from the
// D-pad or the left stick, is one arrow-key press for the rules; a stick
// held in one direction is one press, however long it is held.
class PadSteering {
public:
  // Stick axes run from -32768 to 32767; beyond Enter a direction is taken,
  // and it is let go only below Leave, so a stick resting near the edge does
  // not chatter.
  static constexpr int Enter = 16000;
  static constexpr int Leave = 8000;

  PadAction pressed(PadButton button) const;
  // The left stick's new position.
  PadAction stick(int x, int y);
  // The pad went away: its stick is at rest.
  void reset() { direction_ = PadAction::None; }

private:
  PadAction direction_ = PadAction::None;
};

// The virtual-key code an arrow action stands for.
std::optional<std::uint16_t> arrowKey(PadAction action);

} // namespace zarn
