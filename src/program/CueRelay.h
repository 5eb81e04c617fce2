#pragma once

#include <string>

#include "ports/SoundPort.h"

namespace zarn {

// The rules' speakers. In play a cue holds the game as the rules say; while a
// recording is only watched it sounds without holding, so that the
// watcher's key, which ends the watch, is heard at once.
class CueRelay : public SoundPort {
public:
  explicit CueRelay(SoundPort& speakers) : speakers_(speakers) {}

  void holdForCues(bool hold) { hold_ = hold; }

  void play(Cue cue) override {
    if (hold_) {
      speakers_.play(cue);
    } else {
      speakers_.playUnheld(cue);
    }
  }
  void startCue(Cue cue) override { speakers_.startCue(cue); }
  void waitForCue() override { speakers_.waitForCue(); }
  void playUnheld(Cue cue) override { speakers_.playUnheld(cue); }
  bool openBackground(Cue cue, bool play, std::string& error) override {
    return speakers_.openBackground(cue, play, error);
  }

private:
  SoundPort& speakers_;
  bool hold_ = true;
};

} // namespace zarn
