#pragma once

namespace zarn {

// The pad's controls that mean something to the game, whatever pad it is.
enum class PadButton { DpadUp, DpadDown, DpadLeft, DpadRight, Start, South, Other };

// What a pad control asks of the game: a direction, the pause command, or
// the start of a waiting game.
enum class PadAction { None, Up, Down, Left, Right, Pause, StartGame };

// The left stick as four buttons: each new direction is one press, however
// long the stick is held there.
class PadSteering {
public:
  // Stick axes run from -32768 to 32767; beyond Enter a direction is taken,
  // and it is let go only below Leave, so a stick resting near the edge does
  // not chatter.
  static constexpr int Enter = 16000;
  static constexpr int Leave = 8000;

  // The left stick's new position.
  PadAction stick(int x, int y);
  // The pad went away: its stick is at rest.
  void reset() { direction_ = PadAction::None; }

private:
  PadAction direction_ = PadAction::None;
};

} // namespace zarn
