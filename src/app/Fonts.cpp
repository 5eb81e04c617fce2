/*
 * Registers substitutes in Qt's application-wide font table, which later lookups of these three
 * families consult.
 */
#include "app/Fonts.h"

#include <QFont>

namespace zarn {

void installFontSubstitutes() {
  QFont::insertSubstitution("Times New Roman", "Liberation Serif");
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
}

} // namespace zarn
