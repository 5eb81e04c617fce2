#pragma once

#include <string>

namespace zarn {

// The windows the rules open themselves, and the hall of fame's threshold
// they consult at a game's end.
class GameWindows {
public:
  virtual ~GameWindows() = default;
  virtual void showNameEntry() = 0;                          // modal
  virtual void showFame() = 0;                               // modal
  virtual int fameMinScore() const = 0;                      // score of the last place
  virtual void showDrugMessage(const std::string& text) = 0; // modal, closes itself
  virtual void startAnimation() = 0;                         // plays once
  virtual void showError(const std::string& message) = 0;
};

} // namespace zarn
