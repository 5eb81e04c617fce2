#pragma once

#include <string>

namespace zarn {

// The windows the rules open themselves, the hall of fame's threshold they
// consult at a game's end, and the level caption. The rules give numbers
// only: whoever implements this puts them into the player's words.
class GameWindows {
public:
  virtual ~GameWindows() = default;
  virtual void showNameEntry() = 0;     // modal
  virtual void showFame() = 0;          // modal
  virtual int fameMinScore() const = 0; // score of the last place
  // The drug's warning that the keys have changed, for `seconds`; modal,
  // closes itself.
  virtual void showDrugMessage(int seconds) = 0;
  // The level caption shows `level`; the new-game command puts the word
  // before the number, every other caption after it.
  virtual void showLevel(int level, bool wordFirst) = 0;
  virtual void startAnimation() = 0; // plays once
  virtual void showError(const std::string& message) = 0;
};

} // namespace zarn
