#pragma once

#include <string_view>

namespace zarn {

// The game's sound cues. Each is one WAV file under Sounds/.
enum class Cue { Begin, Step, Long, Life, Shot, Drug, Death1, SSmex, Easy, BSmex };

// The file a cue plays, relative to the data folder ("Sounds/Long.Wav").
constexpr std::string_view cueFile(Cue cue) {
  switch (cue) {
  case Cue::Begin:
    return "Sounds/Begin.Wav";
  case Cue::Step:
    return "Sounds/Step.Wav";
  case Cue::Long:
    return "Sounds/Long.Wav";
  case Cue::Life:
    return "Sounds/Life.Wav";
  case Cue::Shot:
    return "Sounds/Shot.Wav";
  case Cue::Drug:
    return "Sounds/Drug.Wav";
  case Cue::Death1:
    return "Sounds/Death1.Wav";
  case Cue::SSmex:
    return "Sounds/SSmex.Wav";
  case Cue::Easy:
    return "Sounds/Easy.Wav";
  case Cue::BSmex:
    return "Sounds/BSmex.Wav";
  }
  return {};
}

} // namespace zarn
