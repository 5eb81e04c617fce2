#pragma once

// What the game asks of SDL, as the program and its SDL module both see it.
// SDL and SDL_mixer bring some forty libraries with them, and loading those
// took a fifth of the game's start-up: so they live in a module of their
// own (zarn-sdl.so), which the program opens only once it has a sound to
// play or pads to look for. Only this header is shared; neither side links
// the other, and the module's one export is the factory at the end.

#include <functional>
#include <memory>
#include <string>

#include "program/PadSteering.h"

namespace zarn {

// Raised whenever a class below changes: a module from another build then
// refuses to serve, instead of being called through the wrong table.
inline constexpr int SdlModuleVersion = 2;

// Maps a cue's relative name ("Sounds/Long.Wav") to the path to open; empty
// for "no such file". An empty resolver opens the name as it is.
using SoundResolver = std::function<std::string(const std::string& name)>;

// The audio device and the cues played through it (SoundCues says how each
// call behaves; this is what it hands on).
class SoundDevice {
public:
  virtual ~SoundDevice() = default;
  virtual void startCue(const std::string& name) = 0;
  virtual void waitForCue() = 0;
  // Lets go of the cue that sounds, so that the next one starts at once and
  // cuts it off instead of waiting for its end.
  virtual void dropCue() = 0;
  virtual bool openBackground(const std::string& name, bool play, std::string& error) = 0;
  virtual bool suspend() = 0;
  virtual bool suspended() const = 0;
  virtual bool audioOpen() const = 0;
  virtual std::string driverName() const = 0;
};

// One thing a pad did. Pads are told apart by a number that stays the same
// while the pad is plugged in.
struct PadInput {
  enum class Kind { Plugged, Unplugged, Button, StickX, StickY };
  Kind kind = Kind::Button;
  int pad = 0;
  PadButton button = PadButton::Other; // Button: the one pressed
  int value = 0;                       // StickX, StickY: the left stick's new position
};

// The game controllers.
class PadDevice {
public:
  virtual ~PadDevice() = default;
  // Hands over what the pads did since the last call, oldest first; pads
  // plugged in before the first call come first, as Plugged.
  virtual void read(const std::function<void(const PadInput&)>& take) = 0;
};

class SdlModule {
public:
  virtual ~SdlModule() = default;
  // Opens the audio device: a real one, or the silent dummy one when none opens.
  virtual std::unique_ptr<SoundDevice> openSound(SoundResolver resolve) = 0;
  // Null when SDL has no game-controller part.
  virtual std::unique_ptr<PadDevice> openPads() = 0;
};

} // namespace zarn

// The module's entry: its one SdlModule, or null when `version` is not the
// SdlModuleVersion it was built with. Named for dlsym, hence C linkage.
extern "C" zarn::SdlModule* zarn_sdl_module(int version);
inline constexpr const char* ZarnSdlModuleEntry = "zarn_sdl_module";
