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

// The text of `key` in the interface language.
inline QString uiQText(Text key, bool russian) {
  return toQString(uiText(key, russian));
}

} // namespace zarn
