#include "app/sound/SoundCues.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>
#include <utility>

#include "app/sound/SdlModuleLoader.h"

namespace zarn {

namespace {

namespace fs = std::filesystem;

// As long as SDL's cues hold the caller at most.
constexpr std::int64_t MaxHoldMs = 3000;

// Whether a cue has anything to play, so that the module is worth loading
// for it: a file of no samples has not; one that is no WAV may have.
bool hasSound(const std::string& path) {
  std::error_code failure;
  if (path.empty() || !fs::is_regular_file(path, failure) || fs::file_size(path, failure) == 0 ||
      !cueFileProblem(path).empty()) {
    return false;
  }
  const std::optional<std::int64_t> length = wavLengthMs(path);
  return !length || *length > 0;
}

// The cues without the SDL module: nothing sounds, but each holds the caller
// as long as it would have, so the game keeps the rhythm its cues give it.
class SilentCues : public SoundDevice {
public:
  explicit SilentCues(SoundResolver resolve) : resolve_(std::move(resolve)) {}

  void startCue(const std::string& name) override {
    waitForCue();
    // A refused cue holds nothing, as a missing one.
    const std::string path = resolve(name);
    const std::int64_t length = cueFileProblem(path).empty() ? wavLengthMs(path).value_or(0) : 0;
    until_ =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::min(length, MaxHoldMs));
  }
  void dropCue() override { until_.reset(); }
  void waitForCue() override {
    if (until_) {
      std::this_thread::sleep_until(*std::exchange(until_, std::nullopt));
    }
  }
  bool openBackground(const std::string& name, bool, std::string& error) override {
    // Nothing can sound, but a file that is not there is still an error.
    std::error_code failure;
    if (!fs::is_regular_file(resolve(name), failure)) {
      error = "Cannot open \"" + name + "\": file not found";
      return false;
    }
    return true;
  }
  bool suspend() override { return suspended(); }
  bool suspended() const override { return !until_ || std::chrono::steady_clock::now() >= *until_; }
  bool audioOpen() const override { return false; }
  std::string driverName() const override { return {}; }

private:
  std::string resolve(const std::string& name) const { return resolve_ ? resolve_(name) : name; }

  SoundResolver resolve_;
  std::optional<std::chrono::steady_clock::time_point> until_;
};

} // namespace

SoundCues::SoundCues(Resolver resolve) : resolve_(std::move(resolve)) {}

SoundCues::~SoundCues() = default;

SoundDevice& SoundCues::device() {
  if (device_ == nullptr) {
    SdlModule* sdl = sdlModule();
    device_ = sdl != nullptr ? sdl->openSound(resolve_) : nullptr;
    if (device_ == nullptr) {
      device_ = std::make_unique<SilentCues>(resolve_);
    }
  }
  return *device_;
}

std::string SoundCues::resolve(const std::string& name) const {
  return resolve_ ? resolve_(name) : name;
}

void SoundCues::playBlocking(const std::string& name) {
  startCue(name);
  waitForCue();
}

void SoundCues::startCue(const std::string& name) {
  // Nothing to play and nothing playing: no reason to load SDL for it. The
  // game's start cue is such a cue when a player has silenced it.
  if (device_ == nullptr && !hasSound(resolve(name))) {
    return;
  }
  device().startCue(name);
}

void SoundCues::startCueNow(const std::string& name) {
  if (device_ != nullptr) {
    device_->dropCue();
  }
  startCue(name);
}

void SoundCues::waitForCue() {
  if (device_ != nullptr) {
    device_->waitForCue();
  }
}

bool SoundCues::openBackground(const std::string& name, bool play, std::string& error) {
  return device().openBackground(name, play, error);
}

bool SoundCues::suspend() {
  return device_ == nullptr || device_->suspend();
}

bool SoundCues::suspended() const {
  return device_ == nullptr || device_->suspended();
}

bool SoundCues::audioOpen() const {
  return device_ != nullptr && device_->audioOpen();
}

std::string SoundCues::driverName() const {
  return device_ != nullptr ? device_->driverName() : std::string();
}

} // namespace zarn
