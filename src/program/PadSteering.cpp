/*
 * Turns pad buttons and stick positions into actions, and the four directions into arrow key
 * codes. The stick reports a direction once, when it is taken; direction_ remembers it between
 * calls, so holding the stick yields None.
 */
#include "program/PadSteering.h"

#include <cstdlib>

#include "game/GameState.h"

namespace zarn {

PadAction PadSteering::pressed(PadButton button) const {
  switch (button) {
  case PadButton::DpadUp:
    return PadAction::Up;
  case PadButton::DpadDown:
    return PadAction::Down;
  case PadButton::DpadLeft:
    return PadAction::Left;
  case PadButton::DpadRight:
    return PadAction::Right;
  case PadButton::Start:
    return PadAction::Pause;
  case PadButton::South:
    return PadAction::StartGame;
  case PadButton::Other:
    break;
  }
  return PadAction::None;
}

PadAction PadSteering::stick(int x, int y) {
  const int ax = std::abs(x);
  const int ay = std::abs(y);
  if (direction_ != PadAction::None) {
    const bool horizontal = direction_ == PadAction::Left || direction_ == PadAction::Right;
    const int along = horizontal ? ax : ay;
    const int across = horizontal ? ay : ax;
    // On a diagonal the old direction holds until the other axis exceeds both Enter and this one,
    // which keeps small wobbles from turning.
    if (along >= Leave && (across <= Enter || across <= along)) {
      return PadAction::None; // held on its way
    }
    // No return here: the same call can take a new direction, so a swing from right to up reports
    // Up at once.
    direction_ = PadAction::None;
  }
  if (ax <= Enter && ay <= Enter) {
    return PadAction::None;
  }
  // A tie goes to the horizontal axis.
  if (ax >= ay) {
    direction_ = x < 0 ? PadAction::Left : PadAction::Right;
  } else {
    direction_ = y < 0 ? PadAction::Up : PadAction::Down;
  }
  return direction_;
}

std::optional<std::uint16_t> arrowKey(PadAction action) {
  switch (action) {
  case PadAction::Up:
    return VkUp;
  case PadAction::Down:
    return VkDown;
  case PadAction::Left:
    return VkLeft;
  case PadAction::Right:
    return VkRight;
  default:
    return std::nullopt;
  }
}

} // namespace zarn
