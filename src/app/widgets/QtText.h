#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "lang/Texts.h"

namespace zarn {

inline QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toStdString(const QString& text) {
  return text.toUtf8().toStdString();
}

// The caption of `control` in `window` in the interface language.
inline QString uiQText(std::string_view window, std::string_view control, bool russian) {
  return toQString(uiText(window, control, russian));
}

} // namespace zarn
