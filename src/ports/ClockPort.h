#pragma once

#include <cstdint>

namespace zarn {

// The game clock (Timer1), the exit clock (Timer2) and the wall clock's one
// use: a fresh seed for a round.
class ClockPort {
public:
  virtual ~ClockPort() = default;
  virtual void setGameClock(bool on) = 0;
  virtual bool gameClock() const = 0;
  virtual void setExitClock(bool on) = 0;
  virtual bool exitClock() const = 0;
  // Interval of the game clock in milliseconds: the speed. The rules are
  // told the speed as a value; the clock is never asked for it.
  virtual void setGameInterval(int milliseconds) = 0;
  virtual std::uint32_t clockSeed() = 0;
};

} // namespace zarn
