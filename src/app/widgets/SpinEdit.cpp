#include "app/widgets/SpinEdit.h"

#include <QRegularExpression>

#include <algorithm>

namespace zarn {

SpinEdit::SpinEdit(int minimum, int maximum, int step, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setSingleStep(step);
}

int SpinEdit::valueForText(const QString& text) const {
  const QString trimmed = text.trimmed();
  bool ok = false;
  const qlonglong number = trimmed.toLongLong(&ok);
  if (ok) {
    return static_cast<int>(std::clamp<qlonglong>(number, minimum(), maximum()));
  }
  // Digits too many for any integer type still say which bound is meant.
  static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
  if (digits.match(trimmed).hasMatch()) {
    return trimmed.startsWith(u'-') ? minimum() : maximum();
  }
  return minimum();
}

QValidator::State SpinEdit::validate(QString& input, int& /*pos*/) const {
  bool ok = false;
  const int number = input.trimmed().toInt(&ok);
  if (ok && number >= minimum() && number <= maximum()) {
    return QValidator::Acceptable;
  }
  // Anything else may be typed; fixup() makes a number of it.
  return QValidator::Intermediate;
}

void SpinEdit::fixup(QString& input) const {
  input = QString::number(valueForText(input));
}

int SpinEdit::valueFromText(const QString& text) const {
  return valueForText(text);
}

} // namespace zarn
