#pragma once

#include <QLabel>

namespace zarn {

// The score label, which answers a double click.
class ScoreLabel : public QLabel {
  Q_OBJECT
public:
  using QLabel::QLabel;

signals:
  void doubleClicked();

protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace zarn
