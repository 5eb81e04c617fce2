#pragma once

#include <utility>

#include "game/Engine.h"
#include "game/GameLimits.h"
#include "ports/ClockPort.h"
#include "ports/PanelPort.h"
#include "ports/SpeedItem.h"
#include "program/ProgramWindows.h"
#include "program/Report.h"
#include "settings/IniFile.h"

namespace zarn {

// The game's speed: the game clock's interval, the menu item that bears its
// mark, and its key in the settings file.
class SpeedControl {
public:
  SpeedControl(Engine& engine, ClockPort& clocks, PanelPort& panel, IniFile& ini,
               ReportWrite report)
      : engine_(engine), clocks_(clocks), panel_(panel), ini_(ini), report_(std::move(report)) {}

  int speed() const { return speed_; }
  SpeedItem item() const { return item_; }

  // The rules and the clock run at `milliseconds` from now on; the menu's mark stays
  // until mark().
  void apply(int milliseconds);
  void mark();
  // Stores the speed; false (and the player told) when the file did not
  // take it.
  bool write();

  // A preset item of the menu: applied, marked and stored; false when the
  // write failed.
  bool choosePreset(SpeedItem item);
  // The speed dialog: a chosen speed is applied (within the dialog's scale)
  // and stored, and the mark follows; false when the write failed.
  bool chooseInDialog(ProgramWindows& windows);

private:
  Engine& engine_;
  ClockPort& clocks_;
  PanelPort& panel_;
  IniFile& ini_;
  ReportWrite report_;
  int speed_ = DefaultSpeed;
  SpeedItem item_ = SpeedItem::Normal;
};

} // namespace zarn
