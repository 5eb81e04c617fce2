/*
 * Compares each stick position with the direction remembered from the last call, and reports only
 * changes.
 */
#include "program/PadSteering.h"

#include <cstdlib>

namespace zarn {

PadAction PadSteering::stick(int x, int y) {
  const int ax = std::abs(x);
  const int ay = std::abs(y);
  if (direction_ != PadAction::None) {
    const bool horizontal = direction_ == PadAction::Left || direction_ == PadAction::Right;
    const int along = horizontal ? ax : ay;
    const int across = horizontal ? ay : ax;
    // With Right held, (12000, 15000) keeps it; at (12000, 17000) the vertical passes Enter and
    // outweighs it.
    if (along >= Leave && (across <= Enter || across <= along)) {
      return PadAction::None; // held on its way
    }
    // Falls through, so the same call can press Down there.
    direction_ = PadAction::None;
  }
  if (ax <= Enter && ay <= Enter) {
    return PadAction::None;
  }
  // An exact diagonal counts as horizontal.
  if (ax >= ay) {
    direction_ = x < 0 ? PadAction::Left : PadAction::Right;
  } else {
    direction_ = y < 0 ? PadAction::Up : PadAction::Down;
  }
  return direction_;
}

} // namespace zarn
