#pragma once

#include "ports/ClockPort.h"

namespace zarn {

// The game clock as the rules see it while windows hold it: each window
// opened from the menu (or by the player) holds it, and once the last one
// closes it runs on as it was, or as the rules asked meanwhile.
class ClockHolds {
public:
  explicit ClockHolds(ClockPort& clocks) : clocks_(clocks) {}

  void hold();
  void release();
  bool held() const { return holds_ > 0; }

  // The rules' switch and view of the game clock: while it is held they
  // change and see what it will do once released.
  void set(bool on);
  bool on() const;

private:
  ClockPort& clocks_;
  int holds_ = 0;
  bool wanted_ = false;
};

} // namespace zarn
