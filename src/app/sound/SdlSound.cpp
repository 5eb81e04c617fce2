#include "app/sound/SdlSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "app/sound/AudioDrivers.h"
#include "app/sound/CueFile.h"

namespace zarn {

namespace {

// Blocking cues and the background cue each keep a channel of their own, so
// a cue never cuts the background short and the wait watches only its cue.
constexpr int CueChannel = 0;
constexpr int BackgroundChannel = 1;

// The names come from the code, but an open-ended cache is never right.
constexpr std::size_t MaxCachedCues = 32;

// A blocking cue holds the game this long at most; a longer sound plays on
// by itself while the game goes on.
constexpr std::int64_t MaxHoldMs = 3000;
// A short device buffer keeps a cue's sound close to the moment it is played.
constexpr int DeviceBufferSamples = 512;

// The mixer tells of a channel's end from its own thread, through a plain
// function: the one sound object's wait listens here.
std::mutex cueEndMutex;
std::condition_variable cueEnded;
bool cueFinished = false;

void channelFinished(int channel) {
  if (channel != CueChannel) {
    return;
  }
  {
    const std::lock_guard lock(cueEndMutex);
    cueFinished = true;
  }
  cueEnded.notify_all();
}

bool openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return false;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, DeviceBufferSamples) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

std::string quoted(const std::string& name) {
  return "\"" + name + "\"";
}

} // namespace

SdlSound::SdlSound(SoundResolver resolve) : resolve_(std::move(resolve)) {
  // Only drivers with something to play through are tried, so none of them
  // writes its probe's complaints on the terminal; a driver the player names
  // in SDL_AUDIODRIVER still wins over this hint.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, audioDriverOrder(probeAudioPresence()).c_str());
  open();
}

void SdlSound::open() {
  audioOpen_ = openDevice();
  if (!audioOpen_) {
    // No sound card, no sound server: play into nothing, in real time, so
    // the game keeps the rhythm its cues give it.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    audioOpen_ = openDevice();
  }
  if (audioOpen_) {
    Mix_AllocateChannels(2);
    Mix_ReserveChannels(2);
    Mix_ChannelFinished(channelFinished);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    bufferMs_ = Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0
                    ? std::int64_t{DeviceBufferSamples} * 1000 / frequency
                    : 0;
  }
  suspended_ = false;
}

bool SdlSound::suspend() {
  if (suspended_) {
    return true;
  }
  if (cuePlaying_) {
    return false;
  }
  if (audioOpen_ && Mix_Playing(-1) != 0) {
    return false;
  }
  if (audioOpen_) {
    Mix_FreeChunk(background_);
    background_ = nullptr;
    freeCache();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioOpen_ = false;
  }
  suspended_ = true;
  return true;
}

void SdlSound::resume() {
  if (suspended_) {
    open();
  }
}

SdlSound::~SdlSound() {
  if (audioOpen_) {
    Mix_HaltChannel(-1);
    Mix_FreeChunk(background_);
    freeCache();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
    SDL_Quit();
  }
}

std::string SdlSound::driverName() const {
  const char* name = audioOpen_ ? SDL_GetCurrentAudioDriver() : nullptr;
  return name != nullptr ? name : std::string();
}

std::int64_t SdlSound::durationMs(const Mix_Chunk& chunk) const {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
    return 0;
  }
  const std::int64_t bytesPerSecond =
      std::int64_t{frequency} * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  if (bytesPerSecond <= 0) {
    return 0;
  }
  return std::int64_t{chunk.alen} * 1000 / bytesPerSecond;
}

std::string SdlSound::resolve(const std::string& name) const {
  return resolve_ ? resolve_(name) : name;
}

Mix_Chunk* SdlSound::loadChunk(const std::string& name, std::string& error) const {
  const std::string path = resolve(name);
  if (path.empty()) {
    error = "Cannot open " + quoted(name) + ": file not found";
    return nullptr;
  }
  // Checked before the load, which reads and converts the whole file.
  if (const std::string problem = cueFileProblem(path); !problem.empty()) {
    error = "Cannot open " + quoted(name) + ": " + problem;
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (chunk == nullptr) {
    error = "Cannot open " + quoted(name) + ": " + Mix_GetError();
  }
  return chunk;
}

void SdlSound::freeCache() {
  for (auto& entry : cache_) {
    Mix_FreeChunk(entry.second);
  }
  cache_.clear();
}

void SdlSound::startCue(const std::string& name) {
  waitForCue(); // one blocking cue at a time
  resume();
  if (!audioOpen_) {
    return;
  }
  const std::string key = resolve(name);
  Mix_Chunk* chunk = nullptr;
  if (auto found = cache_.find(key); found != cache_.end()) {
    chunk = found->second;
  } else {
    std::string ignored;
    chunk = loadChunk(name, ignored);
    if (chunk == nullptr) {
      return;
    }
    if (cache_.size() >= MaxCachedCues) {
      freeCache(); // the cue channel is idle between calls, nothing plays from it
    }
    cache_.emplace(key, chunk);
  }
  // A long cue from before may still sound; its end must not end this wait.
  Mix_HaltChannel(CueChannel);
  {
    const std::lock_guard lock(cueEndMutex);
    cueFinished = false;
  }
  if (Mix_PlayChannel(CueChannel, chunk, 0) < 0) {
    return;
  }
  cueDurationMs_ = durationMs(*chunk);
  cueStart_ = std::chrono::steady_clock::now();
  cuePlaying_ = true;
}

void SdlSound::waitForCue() {
  if (!cuePlaying_) {
    return;
  }
  cuePlaying_ = false;
  // The mixer reports the end when it has handed the last samples to the
  // device, a buffer or two before they sound; what the device holds plays on
  // by itself. A device that swallows samples faster than they sound (the
  // dummy one may) must not shorten the cue: never less than its length but
  // those buffers. Never more than the hold limit either.
  using Ms = std::chrono::milliseconds;
  const std::int64_t heldMs = std::min(cueDurationMs_, MaxHoldMs);
  const auto latest = cueStart_ + Ms(heldMs);
  {
    std::unique_lock lock(cueEndMutex);
    cueEnded.wait_until(lock, latest, [] { return cueFinished; });
  }
  const auto earliest = cueStart_ + Ms(std::max<std::int64_t>(heldMs - 2 * bufferMs_, 0));
  if (std::chrono::steady_clock::now() < earliest) {
    std::this_thread::sleep_until(earliest);
  }
}

bool SdlSound::openBackground(const std::string& name, bool play, std::string& error) {
  resume();
  if (audioOpen_) {
    Mix_HaltChannel(BackgroundChannel);
  }
  Mix_FreeChunk(background_);
  background_ = nullptr;

  if (!audioOpen_) {
    // Nothing can sound, but a file that is not there is still an error.
    std::error_code failure;
    if (!std::filesystem::is_regular_file(resolve(name), failure)) {
      error = "Cannot open " + quoted(name) + ": file not found";
      return false;
    }
    return true;
  }
  background_ = loadChunk(name, error);
  if (background_ == nullptr) {
    return false;
  }
  if (play) {
    // A chunk that opened but will not start is no reason to stop the caller.
    Mix_PlayChannel(BackgroundChannel, background_, 0);
  }
  return true;
}

} // namespace zarn
