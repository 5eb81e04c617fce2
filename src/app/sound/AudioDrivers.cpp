/*
 * Finds out what the machine can play sound through and turns that into a driver list. The probe
 * reads environment variables, the file system and /proc, without connecting to a server or
 * opening a device; the ordering works from the probed facts alone, so it gives the same list for
 * the same facts.
 */
#include "app/sound/AudioDrivers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zarn {

namespace {

namespace fs = std::filesystem;

// An environment variable, empty when unset (the SDL module links no core).
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool present(const fs::path& path) {
  std::error_code ignored;
  return !path.empty() && fs::exists(path, ignored);
}

bool kernelHasSoundCard() {
  // Lists one line per card, or "--- no soundcards ---".
  std::ifstream cards("/proc/asound/cards");
  std::string first;
  // A file that cannot be opened or holds nothing makes getline fail, which counts as no card.
  return std::getline(cards, first) && first.find("no soundcards") == std::string::npos &&
         !first.empty();
}

} // namespace

std::string audioDriverOrder(const AudioPresence& presence) {
  std::string order;
  const auto add = [&order](const char* driver) {
    order += order.empty() ? "" : ",";
    order += driver;
  };
  if (presence.pipewireSocket) {
    add("pipewire");
  }
  if (presence.pulseSocket) {
    add("pulseaudio");
  }
  if (presence.soundCard) {
    add("alsa");
  }
  return order.empty() ? "dummy" : order;
}

AudioPresence probeAudioPresence() {
  AudioPresence presence;
  const std::string runtime(variable("XDG_RUNTIME_DIR"));
  std::string pipewireDir(variable("PIPEWIRE_RUNTIME_DIR"));
  if (pipewireDir.empty()) {
    pipewireDir = runtime;
  }
  std::string remote(variable("PIPEWIRE_REMOTE"));
  if (remote.empty()) {
    remote = "pipewire-0";
  }
  // Without a folder a relative name would be looked up in the working directory, hence the empty
  // test. With only XDG_RUNTIME_DIR=/run/user/1000 set, this checks /run/user/1000/pipewire-0.
  presence.pipewireSocket = fs::path(remote).is_absolute()
                                ? present(remote)
                                : !pipewireDir.empty() && present(fs::path(pipewireDir) / remote);
  // A set PULSE_SERVER counts unchecked, since it may name a server on another host that has no
  // socket here.
  presence.pulseSocket = !variable("PULSE_SERVER").empty() ||
                         (!runtime.empty() && present(fs::path(runtime) / "pulse" / "native"));
  presence.soundCard = kernelHasSoundCard();
  return presence;
}

} // namespace zarn
