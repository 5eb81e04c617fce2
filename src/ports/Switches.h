#pragma once

namespace zarn {

// The menu switches the rules read. Each start has all sounds on, the step
// sound off; the language comes from the settings.
struct Switches {
  bool allSounds = true;
  bool stepSound = false;
  bool russian = true;
};

} // namespace zarn
