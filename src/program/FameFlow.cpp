#include "program/FameFlow.h"

#include <utility>

#include "settings/Text.h"

namespace zarn {

void FameFlow::askName() {
  // Closed any other way than by OK, the entry keeps the name it had.
  if (const std::optional<std::string> name = p_.windows.askName()) {
    p_.playerName = utf8Left(*name, MaxPlayerName);
  }
  // Either way the name it leaves is the one a replay must confirm.
  RecordedCommand command;
  command.command = Command::Name;
  command.text = p_.playerName;
  p_.recorder.note(std::move(command));
}

void FameFlow::enter(GameState& s) {
  FameTable& fame = p_.table;
  entryCuePending_ = false;
  if (s.FameEntryPending) {
    const int place = fame.insert(s.LastScore, p_.playerName);
    p_.recorder.entered(place, place > 0 ? fame.place(place) : FameEntry{});
    // What did not make this window's table was not entered (no name asked,
    // no fanfare), so it does not enter the file's either.
    if (place > 0) {
      changes_.entries.push_back(fame.place(place));
    }
    entryCuePending_ = place > 0 && p_.switches.allSounds;
    s.FameEntryPending = false;
  }
}

void FameFlow::show() {
  FameTable& fame = p_.table;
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
  p_.table.clear();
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
