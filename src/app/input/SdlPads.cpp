/*
 * Reads game controllers from SDL's event queue and passes them on as PadInputs. open() starts the
 * subsystem and the destructor ends it. The first read opens the pads already present; after that,
 * added and removed events keep the map of open controllers current, and button and stick events
 * count only for pads in that map.
 */
#include "app/input/SdlPads.h"

#include <SDL.h>

namespace zarn {

namespace {

PadButton padButton(Uint8 button) {
  switch (button) {
  case SDL_CONTROLLER_BUTTON_DPAD_UP:
    return PadButton::DpadUp;
  case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    return PadButton::DpadDown;
  case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    return PadButton::DpadLeft;
  case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    return PadButton::DpadRight;
  case SDL_CONTROLLER_BUTTON_START:
    return PadButton::Start;
  case SDL_CONTROLLER_BUTTON_A: // the south face button on every layout
    return PadButton::South;
  default:
    return PadButton::Other;
  }
}

} // namespace

std::unique_ptr<PadDevice> SdlPads::open() {
  // The window has the focus, not SDL: pad events must come all the same.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<PadDevice>(new SdlPads());
}

SdlPads::~SdlPads() {
  // Controllers are closed while their subsystem still runs.
  for (auto& [id, controller] : pads_) {
    SDL_GameControllerClose(controller);
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlPads::open(int deviceIndex, const std::function<void(const PadInput&)>& take) {
  if (!SDL_IsGameController(deviceIndex)) {
    return;
  }
  // The device index shifts as pads come and go; the instance id stays with a pad while it is
  // connected, so it is the key.
  const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A negative id means the index is no longer valid. A known id is a pad found both by the first
  // scan and by its added event: it is opened and reported once.
  if (id < 0 || pads_.count(id) != 0) {
    return;
  }
  if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
    pads_[id] = controller;
    take({PadInput::Kind::Plugged, id});
  }
}

void SdlPads::close(int instanceId, const std::function<void(const PadInput&)>& take) {
  const auto found = pads_.find(instanceId);
  if (found != pads_.end()) {
    SDL_GameControllerClose(found->second);
    pads_.erase(found);
    take({PadInput::Kind::Unplugged, instanceId});
  }
}

void SdlPads::read(const std::function<void(const PadInput&)>& take) {
  if (firstRead_) {
    firstRead_ = false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      open(i, take);
    }
  }
  // SDL_PeepEvents does not gather input itself, so the queue is filled first.
  SDL_PumpEvents();
  // Only the pads' events are taken; the rest of SDL's queue is not ours.
  SDL_Event events[32];
  // A bounded number of rounds: a pad cannot keep this loop going.
  for (int round = 0; round < 16; ++round) {
    // Takes events off the queue, at most 16 * 32 = 512 a call; later ones wait for the next read.
    const int count =
        SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
    for (int i = 0; i < count; ++i) {
      const SDL_Event& e = events[i];
      switch (e.type) {
      case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, but in the removed event below it is an instance id.
        open(e.cdevice.which, take);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        close(e.cdevice.which, take);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (pads_.count(e.cbutton.which) != 0) {
          take({PadInput::Kind::Button, e.cbutton.which, padButton(e.cbutton.button)});
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (pads_.count(e.caxis.which) == 0) {
          break;
        }
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
          take({PadInput::Kind::StickX, e.caxis.which, PadButton::Other, e.caxis.value});
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
          take({PadInput::Kind::StickY, e.caxis.which, PadButton::Other, e.caxis.value});
        }
        break;
      default:
        break;
      }
    }
    // A batch that is not full means the queue held no more pad events.
    if (count < 32) {
      break;
    }
  }
}

} // namespace zarn
