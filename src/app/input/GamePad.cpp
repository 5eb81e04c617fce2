/*
 * Turns controller input into PadControl callbacks and decides how often to look for more. After
 * start() has opened the device, each poll() passes what was read to take(), which keeps `pads_`
 * in step with the pads plugged in. schedule() then sets the timer by whether `pads_` is empty.
 * Changes in the watched folder lead to extra polls, and until start() succeeds poll() does
 * nothing.
 */
#include "app/input/GamePad.h"

#include <optional>

#include "app/sound/SdlModule.h"
#include "app/sound/SdlModuleLoader.h"

namespace zarn {

namespace {

std::optional<PadControl> buttonControl(PadButton button) {
  switch (button) {
  case PadButton::DpadUp:
    return PadControl::DpadUp;
  case PadButton::DpadDown:
    return PadControl::DpadDown;
  case PadButton::DpadLeft:
    return PadControl::DpadLeft;
  case PadButton::DpadRight:
    return PadControl::DpadRight;
  case PadButton::Start:
    return PadControl::Start;
  case PadButton::South:
    return PadControl::South;
  case PadButton::Other:
    break;
  }
  return std::nullopt;
}

std::optional<PadControl> stickControl(PadAction direction) {
  switch (direction) {
  case PadAction::Up:
    return PadControl::StickUp;
  case PadAction::Down:
    return PadControl::StickDown;
  case PadAction::Left:
    return PadControl::StickLeft;
  case PadAction::Right:
    return PadControl::StickRight;
  default:
    return std::nullopt;
  }
}

} // namespace

GamePad::GamePad(std::function<void(PadControl)> onControl, QObject* parent)
    : QObject(parent), onControl_(std::move(onControl)) {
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

GamePad::~GamePad() = default;

bool GamePad::start() {
  if (started_) {
    return true;
  }
  SdlModule* sdl = sdlModule();
  device_ = sdl != nullptr ? sdl->openPads() : nullptr;
  if (device_ == nullptr) {
    return false;
  }
  // Set before the first poll(), which returns at once without it. A failed start leaves it false,
  // so start() can be called again.
  started_ = true;
  // /dev is tried only when /dev/input cannot be added. If both fail, schedule() keeps the search
  // timer running.
  watching_ =
      devices_.addPath(QStringLiteral("/dev/input")) || devices_.addPath(QStringLiteral("/dev"));
  poll(); // the pads plugged in already
  return true;
}

void GamePad::schedule() {
  if (!pads_.empty()) {
    // Starting a running timer begins its wait anew, so one already at ReadMs is left alone.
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

void GamePad::take(const PadInput& input) {
  if (input.kind == PadInput::Kind::Plugged) {
    // A pad announced twice keeps its steering state and stick position.
    pads_.try_emplace(input.pad);
    return;
  }
  const auto found = pads_.find(input.pad);
  if (found == pads_.end()) {
    return;
  }
  Pad& pad = found->second;
  std::optional<PadControl> control;
  switch (input.kind) {
  case PadInput::Kind::Unplugged:
    // This ends the life of `pad`. The entry goes before the callback runs, so padsOpen() no
    // longer counts it there.
    pads_.erase(found);
    if (onUnplugged_) {
      onUnplugged_();
    }
    return;
  case PadInput::Kind::Button:
    control = buttonControl(input.button);
    break;
  case PadInput::Kind::StickX:
  case PadInput::Kind::StickY:
    (input.kind == PadInput::Kind::StickX ? pad.x : pad.y) = input.value;
    // The axes arrive one at a time, so the other one's last value completes the pair.
    control = stickControl(pad.steering.stick(pad.x, pad.y));
    break;
  case PadInput::Kind::Plugged:
    break;
  }
  if (control) {
    onControl_(*control);
  }
}

void GamePad::poll() {
  if (!started_) {
    return;
  }
  device_->read([this](const PadInput& input) { take(input); });
  // Comes after the read, which may have added or removed pads.
  schedule();
}

} // namespace zarn
