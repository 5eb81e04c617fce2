#include "program/FameFlow.h"

#include <utility>

#include "settings/Text.h"

namespace zarn {

void FameFlow::load(const IniFile& ini) {
  table_.load(ini);
  base_ = table_;
}

void FameFlow::setName(const std::string& name) {
  playerName_ = utf8Left(name, MaxPlayerName);
}

const std::string& FameFlow::askName() {
  // Closed any other way than by OK, the entry keeps the name it had.
  if (const std::optional<std::string> name = p_.windows.askName()) {
    setName(*name);
  }
  return playerName_;
}

int FameFlow::enter(GameState& s) {
  entryCuePending_ = false;
  if (!s.FameEntryPending) {
    return 0;
  }
  s.FameEntryPending = false;
  const int place = table_.insert(s.LastScore, playerName_);
  // What did not make this window's table was not entered (no name asked,
  // no fanfare), so it does not enter the file's either.
  if (place > 0) {
    changes_.entries.push_back(table_.place(place));
  }
  entryCuePending_ = place > 0 && p_.switches.allSounds;
  return place;
}

void FameFlow::show() {
  FameTable& fame = table_;
  p_.holds.hold();
  p_.windows.showFame(fame);
  entryCuePending_ = false;
  // Whenever the window closes, the table is stored: this window's changes
  // go into the table on disk, which another window may have changed, and
  // this window takes the result. A failed write keeps the changes for the
  // file's next write. Without a file there is no other window, and the
  // table (a replay's, the recording's) is stored as it is.
  if (p_.settingsFile) {
    p_.report(fame.saveOver(p_.ini, base_, std::exchange(changes_, {})));
    base_ = fame;
  } else {
    p_.report(fame.save(p_.ini));
  }
  p_.holds.release();
}

void FameFlow::shown() {
  if (entryCuePending_) {
    entryCuePending_ = false;
    p_.sound.play(Cue::Easy);
  }
}

void FameFlow::clear() {
  table_.clear();
  changes_ = FameChanges{true, {}};
}

void FameFlow::showCleared() {
  // The cue holds the thread: the empty table shows before it starts.
  p_.windows.fameChanged();
  if (p_.switches.allSounds) {
    p_.sound.play(Cue::BSmex);
  }
}

} // namespace zarn
