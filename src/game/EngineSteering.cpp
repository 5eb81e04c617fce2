// Steering: the keys and the pause.
#include "game/Engine.h"

namespace zarn {

void Engine::steer(Steering key) {
  // The pause key is the pause command; it neither starts nor uses a turn.
  if (key == Steering::Pause) {
    pause();
    return;
  }
  GameState& s = state_;
  if (s.Paused && !ports_.clocks.exitClock()) {
    ports_.clocks.setGameClock(true);
    s.Paused = false;
  }
  if (!s.KeyOpen) {
    return;
  }
  // Each test sees Heading as the tests before it left it; the four values
  // differ, so at most one of them turns the snake, and a key that steers
  // nowhere (Steering::None) none.
  if (key == s.KeyForUp && (s.Heading == Direction::Left || s.Heading == Direction::Right)) {
    s.PrevHeading = s.Heading == Direction::Left ? Segment::TopRight : Segment::TopLeft;
    s.Heading = Direction::Up;
  }
  if (key == s.KeyForDown && (s.Heading == Direction::Left || s.Heading == Direction::Right)) {
    s.PrevHeading = s.Heading == Direction::Left ? Segment::BottomRight : Segment::BottomLeft;
    s.Heading = Direction::Down;
  }
  if (key == s.KeyForLeft && (s.Heading == Direction::Up || s.Heading == Direction::Down)) {
    s.PrevHeading = s.Heading == Direction::Up ? Segment::BottomLeft : Segment::TopLeft;
    s.Heading = Direction::Left;
  }
  if (key == s.KeyForRight && (s.Heading == Direction::Up || s.Heading == Direction::Down)) {
    s.PrevHeading = s.Heading == Direction::Up ? Segment::BottomRight : Segment::TopRight;
    s.Heading = Direction::Right;
  }
  // Even a key that did not steer uses up this tick's turn.
  s.KeyOpen = false;
}

void Engine::pause() {
  if (ports_.clocks.exitClock()) {
    return;
  }
  const bool run = !ports_.clocks.gameClock();
  ports_.clocks.setGameClock(run);
  state_.Paused = !run;
}

} // namespace zarn
