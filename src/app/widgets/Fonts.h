#pragma once

#include <QFont>
#include <QString>

namespace zarn {

// A font of the game's windows, sized in pixels as the windows were laid out. The
// windows are laid out in Times New Roman, Arial and MS Sans Serif; on Linux
// their metric-compatible free twins from fonts-liberation, which the game
// depends on, stand in for them, and the font asks for the twin by name.
QFont designFont(const QString& family, int pixelSize, bool bold = false, bool italic = false);

// The free twin that stands in for a design family, or the family itself
// when it has none.
QString installedFamily(const QString& designFamily);

// For any font made from a design family's name without designFont().
void installFontSubstitutes();

} // namespace zarn
