#pragma once

#include <string>

namespace zarn {

// What the machine offers a sound library to play through.
struct AudioPresence {
  bool pipewireSocket = false; // a PipeWire server listens
  bool pulseSocket = false;    // a PulseAudio server (or PipeWire's stand-in) listens
  bool soundCard = false;      // the kernel knows a sound card
};

// The audio drivers worth trying, best first, as a comma-separated list.
// Only those whose server or card is there: a driver asked for what is not
// there writes its complaints on the terminal (ALSA does, several lines).
// "dummy" alone when there is nothing: the cues then sound in silence.
std::string audioDriverOrder(const AudioPresence& presence);

// Looks for the servers' sockets in the runtime folder (or where their own
// variables point) and for a card in /proc/asound.
AudioPresence probeAudioPresence();

} // namespace zarn
