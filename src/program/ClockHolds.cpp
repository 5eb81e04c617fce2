/*
 * Counts holds in holds_: only the first stops the clock, and only the last release may restart
 * it, as wanted_ then says.
 */
#include "program/ClockHolds.h"

namespace zarn {

void ClockHolds::hold() {
  if (holds_++ == 0) {
    wanted_ = clocks_.gameClock();
    clocks_.setGameClock(false);
  }
}

void ClockHolds::release() {
  if (holds_ > 0 && --holds_ == 0 && wanted_) {
    clocks_.setGameClock(true);
  }
}

void ClockHolds::set(bool on) {
  if (holds_ > 0) {
    wanted_ = on;
    return;
  }
  clocks_.setGameClock(on);
}

bool ClockHolds::on() const {
  return holds_ > 0 ? wanted_ : clocks_.gameClock();
}

} // namespace zarn
