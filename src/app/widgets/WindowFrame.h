#pragma once

#include <Qt>

#include <functional>

class QWidget;

namespace zarn {

// The title-bar buttons of the main window. It can be maximized: the field
// then grows by whole zoom steps to fill the screen.
inline constexpr Qt::WindowFlags MainWindowFrame =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

// A dialog of fixed size: its title and the close box, nothing else.
inline constexpr Qt::WindowFlags FixedDialogFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Makes a fixed-size top-level window survive a request to maximize it or
// make it full screen, from its frame or from the compositor, and brings it
// back to its own size. Wayland compositors insist that a maximized window
// take exactly the size they offer, and drop the connection of one that does
// not; some client-side frames offer maximize whatever the window's flags.
// So while such a request is under way the window may take any size, and
// once it has been granted the window asks to be normal again. Call it once
// per window, after the window has its fixed size or its fixed-size layout.
void keepFixedSize(QWidget& window);

// Calls `changed` whenever the window's state (normal, maximized, full
// screen, minimized) has changed.
void onWindowStateChange(QWidget& window, std::function<void()> changed);

} // namespace zarn
