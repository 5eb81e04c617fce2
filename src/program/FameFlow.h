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
#include "program/Report.h"
#include "settings/IniFile.h"

namespace zarn {

// The hall of fame as the player meets it: the table and the player's name,
// the name entry, the table's window with the game's entry and its fanfare,
// Clear, and the table's write into a settings file that other windows may
// write too, for which it keeps the table as last read or written and this
// window's changes since.
class FameFlow {
public:
  struct Parts {
    ProgramWindows& windows;
    SoundPort& sound;
    const Switches& switches;
    ClockHolds& holds;
    IniFile& ini;
    // The settings file, when there is a real one, which other windows share.
    const std::optional<std::filesystem::path>& settingsFile;
    ReportWrite report;
  };
  explicit FameFlow(Parts parts) : p_(std::move(parts)) {}

  // The table as the settings file has it.
  void load(const IniFile& ini);
  const FameTable& table() const { return table_; }
  const std::string& playerName() const { return playerName_; }

  // The name entry, for a game that made the table: the name it leaves,
  // which a replay must confirm.
  const std::string& askName();
  // The entry of a game that has just ended, if it made one: the place
  // taken (0: none), and its fanfare at the next showing.
  int enter(GameState& s);
  // The window; the table is stored when it closes.
  void show();
  // The window has reached the screen: the entry's fanfare, once.
  void shown();
  // The fanfare the next showing plays (a daily table's entry has one too).
  void cueEntry(bool on) { entryCuePending_ = on; }
  // Clear: the table empties, and the file's with it at the next write.
  void clear();
  // The window shows the emptied table and jeers.
  void showCleared();

  // A recording's table and names, played in the window and never stored:
  // a place as it stood, a game's entry without a window, the name given.
  void setPlace(int place, const FameEntry& entry) { table_.set(place, entry); }
  void enterUnseen(std::int32_t score) { table_.insert(score, playerName_); }
  void setName(const std::string& name);
  // The table and the name as they were set aside.
  void restore(FameTable table, std::string name) {
    table_ = std::move(table);
    playerName_ = std::move(name);
  }

private:
  Parts p_;
  FameTable table_;
  std::string playerName_;
  FameTable base_;
  FameChanges changes_;
  bool entryCuePending_ = false;
};

} // namespace zarn
