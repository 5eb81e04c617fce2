#pragma once

#include <QColor>
#include <QToolButton>

#include <optional>

namespace zarn {

// The ▶ of a table row whose game is kept: a click watches the game. It is
// drawn as a character in a colour of the palette (its row's, where the
// row has one, else the palette's text colour against the row's base), never
// as the style's fixed icon, so it reads on a dark palette as on a light one.
class WatchMark : public QToolButton {
  Q_OBJECT

public:
  explicit WatchMark(QWidget* parent, std::optional<QColor> colour = std::nullopt);

  // The colour the mark is drawn in.
  QColor colour() const { return palette().color(QPalette::ButtonText); }

protected:
  void changeEvent(QEvent* event) override;

private:
  void followPalette();

  std::optional<QColor> colour_;
  bool following_ = false;
};

// The contrast ratio of two colours, 1 to 21, as accessibility guides
// measure it.
double contrastRatio(const QColor& a, const QColor& b);

} // namespace zarn
