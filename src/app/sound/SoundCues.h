#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/sound/CueFile.h"
#include "app/sound/SdlModule.h"

namespace zarn {

// The game's WAV cues: short blocking cues that hold the caller until they
// have sounded, and one background cue that plays on while the game goes
// on. They play through SDL_mixer, in the SDL module, which is loaded and
// the audio device opened at the first cue with something to play (a cue
// file of no samples needs neither). Make one.
//
// When no real audio device opens, the silent "dummy" driver is used instead,
// so the cues still take their time and nothing else changes. Without the
// module the cues are silent too, and hold the caller for their length all
// the same.
class SoundCues {
public:
  // Maps a cue's relative name ("Sounds/Long.Wav") to the path to open; an
  // empty result means "no such file". Without one, the name is opened as it
  // is, relative to the working directory.
  using Resolver = SoundResolver;

  explicit SoundCues(Resolver resolve = {});
  ~SoundCues();
  SoundCues(const SoundCues&) = delete;
  SoundCues& operator=(const SoundCues&) = delete;

  // Plays `name` and returns when it has ended, without running any event
  // loop, so no timer tick can slip in meanwhile. The wait is bounded by the
  // sound's length and by three seconds: a longer sound plays on after the
  // call has returned, until the next cue. A missing or unreadable file is
  // silent and returns at once.
  void playBlocking(const std::string& name);

  // The same in two halves: the cue starts and the call returns at once;
  // waitForCue() then holds the caller until it has ended. Work done in
  // between happens while the cue sounds.
  void startCue(const std::string& name);
  void waitForCue();
  // Starts `name` at once, cutting off a cue that still sounds: a watched
  // game's cues hold nothing, so they never wait for each other either.
  void startCueNow(const std::string& name);

  // Closes the background cue still open, opens `name` and, if `play`, starts
  // it without waiting. Returns false with `error` naming the file when it
  // cannot be opened.
  [[nodiscard]] bool openBackground(const std::string& name, bool play, std::string& error);

  // Closes the audio device while nothing plays, so an idle game costs no
  // processor time at all; the next cue opens it again. False (and nothing
  // done) while a cue is still sounding.
  bool suspend();
  // True also before the first cue, while no device has been opened yet.
  bool suspended() const;

  // Whether an audio device (real or dummy) is open, and which driver runs it.
  bool audioOpen() const;
  std::string driverName() const;

private:
  SoundDevice& device();
  std::string resolve(const std::string& name) const;

  Resolver resolve_;
  std::unique_ptr<SoundDevice> device_;
};

} // namespace zarn
