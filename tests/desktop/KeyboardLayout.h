#pragma once

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <xkbcommon/xkbcommon.h>

#include <string>

namespace zarn::test {

// XKB keycodes of a few physical keys (evdev codes plus 8).
namespace place {
inline constexpr quint32 Grave = 49, One = 10, Three = 12, Q = 24, W = 25, E = 26, R = 27, T = 28,
                         O = 32, P = 33, A = 38, S = 39, D = 40, J = 44, K = 45, Z = 52, Up = 111,
                         Left = 113, Right = 114, Down = 116, F2 = 68;
}

// A keyboard layout as the system's XKB data has it: what the window system
// sends for a press of a physical key.
class KeyboardLayout {
public:
  KeyboardLayout(const char* layout, const char* variant = "") : name_(layout) {
    if (*variant != '\0') {
      name_ += std::string("(") + variant + ")";
    }
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", layout, variant, nullptr};
    keymap_ = context_ != nullptr
                  ? xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
                  : nullptr;
    state_ = keymap_ != nullptr ? xkb_state_new(keymap_) : nullptr;
  }
  ~KeyboardLayout() {
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
  }
  KeyboardLayout(const KeyboardLayout&) = delete;
  KeyboardLayout& operator=(const KeyboardLayout&) = delete;

  bool ok() const { return state_ != nullptr; }
  const std::string& name() const { return name_; }

  struct Press {
    int key = 0; // as Qt names it
    QString text;
    quint32 keysym = 0;
  };

  // What the key at `keycode` sends on this layout, without modifiers.
  Press at(quint32 keycode) const {
    Press p;
    p.keysym = xkb_state_key_get_one_sym(state_, keycode);
    const char32_t character = xkb_keysym_to_utf32(p.keysym);
    switch (p.keysym) {
    case XKB_KEY_Up:
      p.key = Qt::Key_Up;
      return p;
    case XKB_KEY_Down:
      p.key = Qt::Key_Down;
      return p;
    case XKB_KEY_Left:
      p.key = Qt::Key_Left;
      return p;
    case XKB_KEY_Right:
      p.key = Qt::Key_Right;
      return p;
    case XKB_KEY_F2:
      p.key = Qt::Key_F2;
      return p;
    default:
      break;
    }
    if (character == 0) {
      p.key = Qt::Key_Dead_Circumflex; // a dead key: what it is does not matter here
      return p;
    }
    p.text = QString::fromUcs4(&character, 1);
    p.key = static_cast<int>(QChar::toUpper(character));
    return p;
  }

  // The keycode whose key types `character` alone; 0 if none does.
  quint32 typing(char32_t character) const {
    for (quint32 code = 9; code < 100; ++code) {
      if (xkb_keysym_to_utf32(xkb_state_key_get_one_sym(state_, code)) == character) {
        return code;
      }
    }
    return 0;
  }

  // A press and release of the key at `keycode`, as the platform delivers
  // it: first the question whether a shortcut may take it, then the key.
  // Returns whether the window kept the key from Qt's shortcuts.
  bool press(QWidget& receiver, quint32 keycode,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
    const Press p = at(keycode);
    const QString text = modifiers == Qt::NoModifier ? p.text : QString();
    QKeyEvent override(QEvent::ShortcutOverride, p.key, modifiers, keycode, p.keysym, 0, text);
    override.ignore();
    QApplication::sendEvent(&receiver, &override);
    if (!override.isAccepted()) {
      // Qt's own shortcut map, which matches by what the key prints.
      const QKeySequence printed(QKeyCombination(modifiers, static_cast<Qt::Key>(p.key)));
      for (QAction* action : receiver.actions()) {
        if (action->isEnabled() && action->shortcut() == printed) {
          action->trigger();
          return false;
        }
      }
    }
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, p.key, modifiers, keycode, p.keysym, 0, text);
      // From the window system: Qt asks no shortcut again, and without the
      // key's place, as it does for a key a program sends (sendEvent would
      // make it one).
      QSpontaneKeyEvent::setSpontaneous(&event);
      QApplication::instance()->notify(&receiver, &event);
    }
    return override.isAccepted();
  }

private:
  std::string name_;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
};

} // namespace zarn::test
