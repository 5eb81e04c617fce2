#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "fame/FameTable.h"
#include "game/GameState.h"
#include "ports/SoundPort.h"
#include "ports/Switches.h"
#include "program/ClockHolds.h"
#include "program/ProgramWindows.h"
#include "program/Recorder.h"
#include "program/Report.h"
#include "settings/IniFile.h"

namespace zarn {

// The hall of fame as the player meets it: the name entry, the table's
// window with the game's entry and its fanfare, Clear, and the table's write
// into a settings file that other windows may write too. The table and the
// player's name are the program's (a recording being watched swaps them);
// this flow keeps what a write needs: the table as last read or written and
// this window's changes since.
class FameFlow {
public:
  struct Parts {
    FameTable& table;
    std::string& playerName;
    ProgramWindows& windows;
    SoundPort& sound;
    const Switches& switches;
    ClockHolds& holds;
    Recorder& recorder;
    IniFile& ini;
    // The settings file, when there is a real one, which other windows share.
    const std::optional<std::filesystem::path>& settingsFile;
    ReportWrite report;
  };
  explicit FameFlow(Parts parts) : p_(std::move(parts)) {}

  // The table has just been read from the file.
  void loaded() { base_ = p_.table; }

  // The name entry, for a game that made the table.
  void askName();
  // The entry of a game that has just ended, if it made one: its place,
  // noted for the recording, and its fanfare at the next showing.
  void enter(GameState& s);
  // The window; the table is stored when it closes.
  void show();
  // Both, as the menu's command does.
  void open(GameState& s) {
    enter(s);
    show();
  }
  // The window has reached the screen: the entry's fanfare, once.
  void shown();
  // The fanfare the next showing plays (a daily table's entry has one too).
  void cueEntry(bool on) { entryCuePending_ = on; }
  // Clear: the table empties, and the file's with it at the next write.
  void clear();
  // The window shows the emptied table and jeers.
  void showCleared();

private:
  Parts p_;
  FameTable base_;
  FameChanges changes_;
  bool entryCuePending_ = false;
};

} // namespace zarn
