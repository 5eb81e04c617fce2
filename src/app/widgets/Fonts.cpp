#include "app/widgets/Fonts.h"

#include <QFont>

#include <array>
#include <utility>

namespace zarn {

namespace {

// Named as fontconfig lists them, so that Qt finds each in its font list at
// once: a family it does not know sends it through fontconfig's fallback
// search first, the dearest step of loading a font.
constexpr std::array<std::pair<const char*, const char*>, 3> Twins{{
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
}};

} // namespace

QString installedFamily(const QString& designFamily) {
  for (const auto& [design, twin] : Twins) {
    if (designFamily == QLatin1String(design)) {
      return QString::fromLatin1(twin);
    }
  }
  return designFamily;
}

QFont designFont(const QString& family, int pixelSize, bool bold, bool italic) {
  QFont font(installedFamily(family));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

void installFontSubstitutes() {
  for (const auto& [design, twin] : Twins) {
    QFont::insertSubstitution(QString::fromLatin1(design), QString::fromLatin1(twin));
  }
}

} // namespace zarn
