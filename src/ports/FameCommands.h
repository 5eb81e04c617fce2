#pragma once

#include <optional>
#include <string>

namespace zarn {

// What the hall-of-fame window tells the program while it is open.
class FameCommands {
public:
  virtual ~FameCommands() = default;
  // The window has reached the screen for a new showing.
  virtual void fameShown() = 0;
  // The player confirmed Clear.
  virtual void fameClear() = 0;
  // The full path of the recording behind place `place` (1..8) of the
  // table shown, if it is kept.
  virtual std::optional<std::string> fameGame(int place) const {
    (void)place;
    return std::nullopt;
  }
};

} // namespace zarn
