#pragma once

namespace zarn {

// The speed menu's items: three presets and the dialog.
enum class SpeedItem { Slow, Normal, Fast, Custom };

} // namespace zarn
