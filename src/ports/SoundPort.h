#pragma once

#include <string>

#include "ports/Cue.h"

namespace zarn {

class SoundPort {
public:
  virtual ~SoundPort() = default;
  // Blocking: returns when the cue has ended (or has held the game long
  // enough); a missing file is silent.
  virtual void play(Cue cue) = 0;
  // The same in two halves, for the start cue: it starts and the call
  // returns at once, so the start-up goes on while it sounds; waitForCue()
  // returns when it has ended, at once when none sounds.
  virtual void startCue(Cue cue) = 0;
  virtual void waitForCue() = 0;
  // Starts a cue and returns at once, for a game that is only watched: the
  // watcher's keys must not wait for its sounds.
  virtual void playUnheld(Cue cue) = 0;
  // Opens the background cue (closing the one still open) and, when `play`
  // is set, starts it without waiting. False with `error` set when the open
  // failed; the caller reports it.
  virtual bool openBackground(Cue cue, bool play, std::string& error) = 0;
};

} // namespace zarn
