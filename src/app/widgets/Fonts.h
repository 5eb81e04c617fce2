#pragma once

#include <QFont>
#include <QString>

namespace zarn {

// A font of the design, sized in pixels as the windows were laid out.
QFont designFont(const QString& family, int pixelSize, bool bold = false, bool italic = false);

// The windows are designed in Times New Roman, Arial and MS Sans Serif; on
// Linux their metric-compatible free twins stand in for them.
void installFontSubstitutes();

} // namespace zarn
