// The SDL module's entry: the one symbol the program looks up in it.
#include <SDL.h>

#include "app/input/SdlPads.h"
#include "app/sound/SdlModule.h"
#include "app/sound/SdlSound.h"

namespace zarn {
namespace {

class SdlParts : public SdlModule {
public:
  SdlParts() {
    // Qt owns the process; SDL must not take over Ctrl+C, whichever of its
    // parts starts first.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  }
  std::unique_ptr<SoundDevice> openSound(SoundResolver resolve) override {
    return std::make_unique<SdlSound>(std::move(resolve));
  }
  std::unique_ptr<PadDevice> openPads() override { return SdlPads::open(); }
};

} // namespace
} // namespace zarn

extern "C" __attribute__((visibility("default"))) zarn::SdlModule* zarn_sdl_module(int version) {
  if (version != zarn::SdlModuleVersion) {
    return nullptr;
  }
  static zarn::SdlParts parts;
  return &parts;
}
