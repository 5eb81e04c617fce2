#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "app/sound/SdlModule.h"

struct Mix_Chunk;

namespace zarn {

// The cues through SDL_mixer, in the SDL module. Owns the audio device for
// its lifetime; make one. When no real audio device opens, the silent
// "dummy" driver is used instead, so the cues still take their time.
class SdlSound : public SoundDevice {
public:
  explicit SdlSound(SoundResolver resolve);
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void startCue(const std::string& name) override;
  void waitForCue() override;
  void dropCue() override { cuePlaying_ = false; }
  bool openBackground(const std::string& name, bool play, std::string& error) override;
  bool suspend() override;
  bool suspended() const override { return suspended_; }
  bool audioOpen() const override { return audioOpen_; }
  std::string driverName() const override;

  // How long a loaded sound lasts at the device's format, in milliseconds.
  std::int64_t durationMs(const Mix_Chunk& chunk) const;

private:
  void open();
  void resume();
  std::string resolve(const std::string& name) const;
  // Null with `error` set when the file is missing, too large or unreadable.
  Mix_Chunk* loadChunk(const std::string& name, std::string& error) const;
  void freeCache();

  SoundResolver resolve_;
  bool audioOpen_ = false;
  bool suspended_ = false;
  bool cuePlaying_ = false;
  std::int64_t cueDurationMs_ = 0;
  // How long the device's buffer sounds.
  std::int64_t bufferMs_ = 0;
  std::chrono::steady_clock::time_point cueStart_;
  std::map<std::string, Mix_Chunk*> cache_;
  Mix_Chunk* background_ = nullptr;
};

} // namespace zarn
