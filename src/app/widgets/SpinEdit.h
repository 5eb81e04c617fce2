#pragma once

#include <QSpinBox>

namespace zarn {

// An integer field that never refuses what is typed: a number outside the
// range becomes the nearer bound, and text that is not a number at all
// becomes the minimum, once the field is left or Enter is pressed.
class SpinEdit : public QSpinBox {
  Q_OBJECT

public:
  SpinEdit(int minimum, int maximum, int step, QWidget* parent = nullptr);

  // The value that `text` stands for under those rules.
  int valueForText(const QString& text) const;

protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  int valueFromText(const QString& text) const override;
};

} // namespace zarn
