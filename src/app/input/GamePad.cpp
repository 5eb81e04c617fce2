#include "app/input/GamePad.h"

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

GamePad::GamePad(std::function<void(PadAction)> onAction, QObject* parent)
    : QObject(parent), onAction_(std::move(onAction)) {
  timer_.setTimerType(Qt::CoarseTimer);
  connect(&timer_, &QTimer::timeout, this, &GamePad::poll);
  // A node appears before the system has given it its rights, so look a
  // few times over the next two seconds rather than once.
  connect(&devices_, &QFileSystemWatcher::directoryChanged, this, [this] {
    // Without an input folder yet, /dev is watched until one appears.
    if (!devices_.directories().contains(QStringLiteral("/dev/input"))) {
      devices_.addPath(QStringLiteral("/dev/input"));
    }
    for (const int ms : {250, 1000, 2000}) {
      QTimer::singleShot(ms, this, &GamePad::poll);
    }
  });
}

GamePad::~GamePad() {
  for (auto& [id, pad] : pads_) {
    SDL_GameControllerClose(pad.controller);
  }
  if (started_) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
}

bool GamePad::start() {
  if (started_) {
    return true;
  }
  // The window has the focus, not SDL: pad events must come all the same.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    return false;
  }
  started_ = true;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    open(i);
  }
  watching_ =
      devices_.addPath(QStringLiteral("/dev/input")) || devices_.addPath(QStringLiteral("/dev"));
  schedule();
  return true;
}

void GamePad::schedule() {
  if (!pads_.empty()) {
    if (!timer_.isActive() || timer_.interval() != ReadMs) {
      timer_.start(ReadMs);
    }
    return;
  }
  timer_.setInterval(SearchMs);
  if (watching_) {
    timer_.stop();
  } else if (!timer_.isActive()) {
    timer_.start();
  }
}

void GamePad::open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) {
    return;
  }
  const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || pads_.count(id) != 0) {
    return;
  }
  if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
    pads_[id].controller = controller;
  }
}

void GamePad::close(int instanceId) {
  const auto found = pads_.find(instanceId);
  if (found != pads_.end()) {
    SDL_GameControllerClose(found->second.controller);
    pads_.erase(found);
  }
}

void GamePad::poll() {
  if (!started_) {
    return;
  }
  SDL_PumpEvents();
  // Only the pads' events are taken; the rest of SDL's queue is not ours.
  SDL_Event events[32];
  // A bounded number of rounds: a pad cannot keep this loop going.
  for (int round = 0; round < 16; ++round) {
    const int count =
        SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
    for (int i = 0; i < count; ++i) {
      const SDL_Event& e = events[i];
      switch (e.type) {
      case SDL_CONTROLLERDEVICEADDED:
        open(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        close(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN: {
        const auto found = pads_.find(e.cbutton.which);
        if (found != pads_.end()) {
          const PadAction action = found->second.steering.pressed(padButton(e.cbutton.button));
          if (action != PadAction::None) {
            onAction_(action);
          }
        }
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        const auto found = pads_.find(e.caxis.which);
        if (found == pads_.end() || (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX &&
                                     e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)) {
          break;
        }
        Pad& pad = found->second;
        (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? pad.x : pad.y) = e.caxis.value;
        const PadAction action = pad.steering.stick(pad.x, pad.y);
        if (action != PadAction::None) {
          onAction_(action);
        }
        break;
      }
      default:
        break;
      }
    }
    if (count < 32) {
      break;
    }
  }
  schedule();
}

} // namespace zarn
