#pragma once

namespace zarn {

// What the hall-of-fame window tells the program while it is open.
class FameCommands {
public:
  virtual ~FameCommands() = default;
  // The window has reached the screen for a new showing.
  virtual void fameShown() = 0;
  // The player confirmed Clear.
  virtual void fameClear() = 0;
};

} // namespace zarn
