#pragma once

#include <QSize>

#include <string>

class QDialog;
class QWidget;

namespace zarn {

// The look the settings dialogs share: a tool window with a title and a close
// box only, a fixed client area of `width` x `height`, a green face, placed
// in the middle of its screen.
void frameToolDialog(QDialog& dialog, int width, int height);

// Puts `window` in the middle of its screen's free area.
void centreOnScreen(QWidget& window);
// Moves `window`, whose frame is `size`, to lie within its screen's free
// area: centred when it fits, else with its top-left corner on the screen.
void placeOnScreen(QWidget& window, QSize size);

// A window of any size that shows a list or a text which scrolls: made no
// larger than its screen's free area, frame included, and moved to lie
// within it. At a large scale factor a window of the usual size would reach
// past the bottom of a small screen.
void fitOnScreen(QWidget& window);

// Shows `message` in a warning box with the settings dialogs' title.
void showSettingsMessage(QWidget* parent, const std::string& message);

} // namespace zarn
