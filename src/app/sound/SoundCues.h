#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

struct Mix_Chunk;

namespace zarn {

// The game's WAV cues through SDL_mixer: short blocking cues that hold the
// caller until they have sounded, and one background cue that plays on while
// the game goes on. Owns the audio device for its lifetime; make one.
//
// When no real audio device opens, the silent "dummy" driver is used instead,
// so the cues still take their time and nothing else changes.
class SoundCues {
public:
  // Maps a cue's relative name ("Sounds/Long.Wav") to the path to open; an
  // empty result means "no such file". Without one, the name is opened as it
  // is, relative to the working directory.
  using Resolver = std::function<std::string(const std::string& name)>;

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

  // Closes the background cue still open, opens `name` and, if `play`, starts
  // it without waiting. Returns false with `error` naming the file when it
  // cannot be opened.
  [[nodiscard]] bool openBackground(const std::string& name, bool play, std::string& error);

  // Closes the audio device while nothing plays, so an idle game costs no
  // processor time at all; the next cue opens it again. False (and nothing
  // done) while a cue is still sounding.
  bool suspend();
  bool suspended() const { return suspended_; }

  // Whether an audio device (real or dummy) is open, and which driver runs it.
  bool audioOpen() const { return audioOpen_; }
  std::string driverName() const;

  // How long a loaded sound lasts at the device's format, in milliseconds.
  std::int64_t durationMs(const Mix_Chunk& chunk) const;

private:
  void open();
  void resume();
  std::string resolve(const std::string& name) const;
  // Null with `error` set when the file is missing, too large or unreadable.
  Mix_Chunk* loadChunk(const std::string& name, std::string& error) const;
  void freeCache();

  Resolver resolve_;
  bool audioOpen_ = false;
  bool suspended_ = false;
  bool cuePlaying_ = false;
  std::int64_t cueDurationMs_ = 0;
  // How long the device's buffer sounds.
  std::int64_t bufferMs_ = 0;
  std::chrono::steady_clock::time_point cueStart_;
  bool sdlAudioInit_ = false;
  std::map<std::string, Mix_Chunk*> cache_;
  Mix_Chunk* background_ = nullptr;
};

} // namespace zarn
