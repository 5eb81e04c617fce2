/*
 * Carries one speed to the engine, the game clock, the menu's mark and the settings file; apply()
 * comes before mark() and write(), which both read the speed it sets.
 */
#include "program/SpeedControl.h"

#include <algorithm>

#include "program/SpeedPresets.h"
#include "settings/Settings.h"

namespace zarn {

void SpeedControl::apply(int milliseconds) {
  speed_ = milliseconds;
  engine_.setSpeed(milliseconds);
  clocks_.setGameInterval(milliseconds);
}

void SpeedControl::mark() {
  item_ = speedItemFor(speed_);
  panel_.markSpeed(item_);
}

bool SpeedControl::write() {
  const IniFile::WriteResult written = SaveSpeed(ini_, speed_);
  report_(written);
  return written.ok;
}

bool SpeedControl::choosePreset(SpeedItem item) {
  apply(presetSpeed(item));
  mark();
  return write();
}

bool SpeedControl::chooseInDialog(ProgramWindows& windows) {
  if (const std::optional<int> chosen = windows.askSpeed(speed_)) {
    apply(std::clamp(*chosen, MinDialogSpeed, MaxDialogSpeed));
    if (!write()) {
      // The new speed stays in force after a failed write, so the menu must show it.
      mark();
      return false;
    }
  }
  mark();
  return true;
}

} // namespace zarn
