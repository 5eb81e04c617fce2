/*
 * Gives dialogs their common look and keeps windows within their screen's free area. Each move
 * ends in placeOnScreen(), which leaves a window without a screen where it is: centreOnScreen()
 * hands it the bare size, fitOnScreen() the size with the frame, after shrinking the window if
 * needed.
 */
#include "app/widgets/DialogFrame.h"
#include "app/widgets/WindowFrame.h"

#include <QDialog>
#include <QFont>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>

#include <string>

#include "board/BoardGeometry.h"
#include "lang/AppInfo.h"
#include "settings/FieldSetup.h"

namespace zarn {

void frameToolDialog(QDialog& dialog, int width, int height) {
  // This replaces all earlier flags and hides a dialog already shown, so it belongs before show().
  dialog.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  dialog.setFixedSize(width, height);
  keepFixedSize(dialog);
  QPalette palette = dialog.palette();
  palette.setColor(QPalette::Window, QColor(0, 128, 0));
  dialog.setPalette(palette);
  dialog.setAutoFillBackground(true);
  // The controls' places were laid out for a small 11-pixel sans serif; the
  // usual desktop font is wider and would not fit the labels' boxes.
  QFont font = dialog.font();
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                    QStringLiteral("Liberation Sans"), font.family()});
  font.setPixelSize(11);
  dialog.setFont(font);
  // Centring works from the current size, so it must come after setFixedSize().
  centreOnScreen(dialog);
}

void centreOnScreen(QWidget& window) {
  placeOnScreen(window, window.size());
}

void placeOnScreen(QWidget& window, QSize size) {
  if (const QScreen* screen = window.screen()) {
    const QRect room = screen->availableGeometry();
    const PixelRect placed = windowPlacement({room.x(), room.y(), room.width(), room.height()},
                                             {size.width(), size.height()});
    window.move(placed.left, placed.top);
  }
}

void fitOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) {
    return;
  }
  // Before it first shows, a window's frame is not known yet: its owner's
  // frame is the best guess.
  QSize around = window.frameGeometry().size() - window.size();
  if (around.isEmpty() && window.parentWidget() != nullptr) {
    const QWidget* owner = window.parentWidget()->window();
    around = owner->frameGeometry().size() - owner->size();
  }
  around = around.expandedTo({0, 0});
  const QRect room = screen->availableGeometry();
  // The minimum is applied last and wins over the screen: with 1280x720 free and a frame of 2x30,
  // a 900x800 window shrinks to 900x690, but only to 900x700 if its minimum height is 700.
  const QSize size = window.size().boundedTo(room.size() - around).expandedTo(window.minimumSize());
  if (size != window.size()) {
    window.resize(size);
  }
  // pos() is the frame's corner, so the frame's size is counted in; a window that already lies
  // inside is not moved.
  if (!room.contains(QRect(window.pos(), size + around))) {
    placeOnScreen(window, size + around);
  }
}

// Holds the caller until the box is closed.
void showSettingsMessage(QWidget* parent, const std::string& message) {
  const std::string title(AppTitle);
  QMessageBox::warning(parent, QString::fromStdString(title), QString::fromStdString(message));
}

} // namespace zarn
