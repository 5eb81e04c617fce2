/*
 * Lets QLabel handle the double click, then emits the signal.
 */
#include "app/widgets/ScoreLabel.h"

namespace zarn {

void ScoreLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  emit doubleClicked();
}

} // namespace zarn
