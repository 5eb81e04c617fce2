#pragma once

#include <array>

#include "ports/SpeedItem.h"

namespace zarn {

// The game clock's interval in milliseconds at start and in a new settings file.
inline constexpr int DefaultSpeed = 100;

// The three presets of the speed menu, slow to fast.
struct SpeedPreset {
  SpeedItem item;
  int milliseconds;
};
inline constexpr std::array<SpeedPreset, 3> SpeedPresets{
    {{SpeedItem::Vel1, 150}, {SpeedItem::Vel2, 100}, {SpeedItem::Vel3, 50}}};

// The speed dialog's scale.
inline constexpr int MinDialogSpeed = 20;
inline constexpr int MaxDialogSpeed = 300;

// The item that bears the mark at `milliseconds`: its preset, or "more...".
constexpr SpeedItem speedItemFor(int milliseconds) {
  for (const SpeedPreset& preset : SpeedPresets) {
    if (preset.milliseconds == milliseconds) {
      return preset.item;
    }
  }
  return SpeedItem::VelMore;
}

// The interval of a preset item; the dialog's item has none (0).
constexpr int presetSpeed(SpeedItem item) {
  for (const SpeedPreset& preset : SpeedPresets) {
    if (preset.item == item) {
      return preset.milliseconds;
    }
  }
  return 0;
}

} // namespace zarn
