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
  if (path.empty() || !fs::is_regular_file(path, failure) || fs::file_size(path, failure) == 0) {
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
    const std::int64_t length = wavLengthMs(resolve(name)).value_or(0);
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

std::uint32_t little32(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

} // namespace

std::optional<std::int64_t> wavLengthMs(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code failure;
  const std::uintmax_t size = fs::file_size(path, failure);
  std::array<unsigned char, 12> head{};
  if (!in || failure || !in.read(reinterpret_cast<char*>(head.data()), head.size()) ||
      std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  std::uint32_t bytesPerSecond = 0;
  std::uintmax_t at = head.size();
  // The format comes before the samples; a file of many small chunks before
  // them is no cue of ours.
  for (int chunk = 0; chunk < 64 && at + 8 <= size; ++chunk) {
    std::array<unsigned char, 16> header{};
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(header.data()), 8)) {
      return std::nullopt;
    }
    const std::uint32_t length = little32(header.data() + 4);
    if (std::memcmp(header.data(), "fmt ", 4) == 0) {
      if (length < 16 || !in.read(reinterpret_cast<char*>(header.data()), 16)) {
        return std::nullopt;
      }
      bytesPerSecond = little32(header.data() + 8);
    } else if (std::memcmp(header.data(), "data", 4) == 0) {
      if (bytesPerSecond == 0) {
        return std::nullopt;
      }
      // A cut-off file plays what it holds.
      const std::uintmax_t held = std::min<std::uintmax_t>(length, size - at - 8);
      return static_cast<std::int64_t>(held * 1000 / bytesPerSecond);
    }
    at += 8 + std::uintmax_t{length} + (length & 1u);
  }
  return std::nullopt;
}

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
