#pragma once

namespace zarn {

// The speed menu's items: three presets and the dialog.
enum class SpeedItem { Vel1, Vel2, Vel3, VelMore };

} // namespace zarn
