#pragma once

#include <map>
#include <memory>

#include "app/sound/SdlModule.h"

struct _SDL_GameController;

namespace zarn {

// The game controllers through SDL, in the SDL module: opens every pad that
// is plugged in and reports its D-pad, left stick, start and south buttons.
class SdlPads : public PadDevice {
public:
  // Starts SDL's game-controller part; null when SDL has none.
  static std::unique_ptr<PadDevice> open();
  ~SdlPads() override;
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;

  void read(const std::function<void(const PadInput&)>& take) override;

private:
  SdlPads() = default;
  void open(int deviceIndex, const std::function<void(const PadInput&)>& take);
  void close(int instanceId, const std::function<void(const PadInput&)>& take);

  bool firstRead_ = true;
  std::map<int, _SDL_GameController*> pads_; // by SDL instance id
};

} // namespace zarn
