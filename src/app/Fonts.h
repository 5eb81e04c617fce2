#pragma once

namespace zarn {

// The windows are designed in Times New Roman, Arial and MS Sans Serif; on
// Linux their metric-compatible free twins stand in for them.
void installFontSubstitutes();

} // namespace zarn
