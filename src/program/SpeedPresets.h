#pragma once

#include <array>

#include "game/GameLimits.h"
#include "ports/SpeedItem.h"

namespace zarn {

// The three presets of the speed menu, slow to fast.
struct SpeedPreset {
  SpeedItem item;
  int milliseconds;
};
inline constexpr std::array<SpeedPreset, 3> SpeedPresets{
    {{SpeedItem::Slow, 150}, {SpeedItem::Normal, 100}, {SpeedItem::Fast, 50}}};

// The item that bears the mark at `milliseconds`: its preset, or "more...".
constexpr SpeedItem speedItemFor(int milliseconds) {
  for (const SpeedPreset& preset : SpeedPresets) {
    if (preset.milliseconds == milliseconds) {
      return preset.item;
    }
  }
  return SpeedItem::Custom;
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
