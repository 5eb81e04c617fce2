#include "app/input/InputBindings.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QStringList>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <map>
#include <string_view>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

namespace zarn {
namespace {

constexpr const char* Section = "Keys";
constexpr std::array<const char*, InputBindings::Actions> Names{"Up", "Down", "Left", "Right",
                                                                "Pause"};

// The menu's own keys without modifiers: help, a new game, full screen.
constexpr std::array<int, 3> MenuKeys{Qt::Key_F1, Qt::Key_F2, Qt::Key_F11};

} // namespace

bool InputBindings::isModifier(int key) {
  switch (key) {
  case Qt::Key_Shift:
  case Qt::Key_Control:
  case Qt::Key_Meta:
  case Qt::Key_Alt:
  case Qt::Key_AltGr:
  case Qt::Key_Super_L:
  case Qt::Key_Super_R:
  case Qt::Key_Hyper_L:
  case Qt::Key_Hyper_R:
  case Qt::Key_CapsLock:
  case Qt::Key_NumLock:
    return true;
  default:
    return false;
  }
}

namespace {

// A character key the game can tell apart on every layout: one a US
// keyboard has on its main block. Other characters (a Cyrillic letter, an
// "é") only ever arrive as the US key of their place.
bool usCharacter(int key) {
  for (std::uint32_t code = 10; code < 62; ++code) {
    if (latinKeyAt(code) == key) {
      return true;
    }
  }
  return false;
}

std::string quoted(const QString& text) {
  return "\"" + text.toStdString() + "\"";
}

} // namespace

InputBindings InputBindings::arrows() {
  InputBindings b;
  b.keys_ = {
      {{Qt::Key_Up, 0}, {Qt::Key_Down, 0}, {Qt::Key_Left, 0}, {Qt::Key_Right, 0}, {Qt::Key_P, 0}}};
  return b;
}

InputBindings InputBindings::arrowsAndWasd() {
  InputBindings b;
  b.keys_ = {{{Qt::Key_Up, Qt::Key_W},
              {Qt::Key_Down, Qt::Key_S},
              {Qt::Key_Left, Qt::Key_A},
              {Qt::Key_Right, Qt::Key_D},
              {Qt::Key_P, 0}}};
  return b;
}

const char* InputBindings::actionName(Steering action) {
  return Names[static_cast<std::size_t>(action)];
}

QString InputBindings::keyText(int key) {
  return QKeySequence(key).toString(QKeySequence::PortableText);
}

std::string InputBindings::unusable(int key, Qt::KeyboardModifiers modifiers) {
  const QString text = QKeySequence(static_cast<int>(modifiers) | key).toString();
  if (isModifier(key)) {
    return quoted(text) + " is a modifier alone";
  }
  if ((modifiers & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier)) != 0) {
    return quoted(text) + " holds Shift, Ctrl, Alt or Meta, which the menu's keys use";
  }
  for (const int menu : MenuKeys) {
    if (key == menu) {
      return quoted(text) + " is a key of the menu";
    }
  }
  if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Escape) {
    return quoted(text) + " names no key the game can use";
  }
  if (key > Qt::Key_Space && key < Qt::Key_Escape && !usCharacter(key)) {
    return quoted(text) + " is no key of a US keyboard: letters name the place of a key";
  }
  return {};
}

std::string KeyProblem::line() const {
  return std::string("[Keys] ") + InputBindings::actionName(action) + ": " + why +
         "; the usual key is used";
}

InputBindings InputBindings::fromSettings(const IniFile& ini, std::vector<KeyProblem>& problems) {
  const InputBindings defaults = arrows();
  InputBindings b = defaults;
  // A value can never hold a line break, so this fallback stands for "no key".
  constexpr std::string_view Missing = "\n";
  std::array<bool, Actions> usual{};
  std::array<std::string, Actions> why;
  for (int a = 0; a < Actions; ++a) {
    const std::string value = ini.readString(Section, Names[static_cast<std::size_t>(a)], Missing);
    auto& keys = b.keys_[static_cast<std::size_t>(a)];
    if (value == Missing) {
      continue;
    }
    keys = {0, 0};
    const QStringList parts = QString::fromStdString(value).split(';');
    if (QString::fromStdString(value).trimmed().isEmpty()) {
      why[static_cast<std::size_t>(a)] = "no key";
    } else if (parts.size() > KeysPerAction) {
      why[static_cast<std::size_t>(a)] = "more than two keys";
    }
    for (int i = 0;
         i < parts.size() && i < KeysPerAction && why[static_cast<std::size_t>(a)].empty(); ++i) {
      const QString part = parts[i].trimmed();
      const QKeySequence sequence = QKeySequence::fromString(part, QKeySequence::PortableText);
      if (part.isEmpty() || sequence.count() != 1) {
        why[static_cast<std::size_t>(a)] = quoted(part) + " names no key";
        break;
      }
      const QKeyCombination combination = sequence[0];
      if (combination.key() == Qt::Key_unknown) {
        why[static_cast<std::size_t>(a)] = quoted(part) + " names no key";
        break;
      }
      const std::string reason = unusable(combination.key(), combination.keyboardModifiers());
      if (!reason.empty()) {
        why[static_cast<std::size_t>(a)] = reason;
        break;
      }
      keys[static_cast<std::size_t>(i)] = combination.key();
    }
    if (why[static_cast<std::size_t>(a)].empty() && keys[0] == 0 && keys[1] == 0) {
      why[static_cast<std::size_t>(a)] = "no key";
    }
    usual[static_cast<std::size_t>(a)] = !why[static_cast<std::size_t>(a)].empty();
  }
  // A key may stand for one action only. Both actions that share one go back
  // to their usual keys, which may meet another action's key in turn: a few
  // rounds end with the usual keys, which never meet: each round that finds a
  // clash sends at least one more action back, and the last one is checked.
  for (int round = 0; round <= Actions; ++round) {
    for (int a = 0; a < Actions; ++a) {
      if (usual[static_cast<std::size_t>(a)]) {
        b.keys_[static_cast<std::size_t>(a)] = defaults.keys_[static_cast<std::size_t>(a)];
      }
    }
    bool clash = false;
    for (int a = 0; a < Actions; ++a) {
      for (int o = a + 1; o < Actions; ++o) {
        for (const int key : b.keys_[static_cast<std::size_t>(a)]) {
          for (const int other : b.keys_[static_cast<std::size_t>(o)]) {
            if (key == 0 || key != other) {
              continue;
            }
            for (const int side : {a, o}) {
              const auto s = static_cast<std::size_t>(side);
              if (!usual[s]) {
                usual[s] = true;
                clash = true;
                why[s] = quoted(keyText(key)) + " is bound to " +
                         Names[static_cast<std::size_t>(a)] + " and " +
                         Names[static_cast<std::size_t>(o)];
              }
            }
          }
        }
      }
    }
    if (!clash) {
      break;
    }
  }
  for (int a = 0; a < Actions; ++a) {
    const auto s = static_cast<std::size_t>(a);
    if (!why[s].empty()) {
      problems.push_back({action(a), why[s]});
    }
  }
  return b;
}

IniFile::Batch InputBindings::batch() const {
  IniFile::Batch batch;
  for (int a = 0; a < Actions; ++a) {
    QStringList texts;
    for (const int key : keys_[static_cast<std::size_t>(a)]) {
      if (key != 0) {
        texts << keyText(key);
      }
    }
    batch.writeString(Section, Names[static_cast<std::size_t>(a)],
                      texts.join(QStringLiteral("; ")).toStdString());
  }
  return batch;
}

void InputBindings::setKey(Steering action, int place, int key) {
  keys_[static_cast<std::size_t>(action)][static_cast<std::size_t>(place)] = key;
}

Steering InputBindings::forKey(int key) const {
  for (int a = 0; a < Actions; ++a) {
    for (const int bound : keys_[static_cast<std::size_t>(a)]) {
      if (bound != 0 && bound == key) {
        return action(a);
      }
    }
  }
  return Steering::None;
}

PadAction InputBindings::forPad(PadControl control) const {
  switch (control) {
  case PadControl::DpadUp:
  case PadControl::StickUp:
    return PadAction::Up;
  case PadControl::DpadDown:
  case PadControl::StickDown:
    return PadAction::Down;
  case PadControl::DpadLeft:
  case PadControl::StickLeft:
    return PadAction::Left;
  case PadControl::DpadRight:
  case PadControl::StickRight:
    return PadAction::Right;
  case PadControl::Start:
    return PadAction::Pause;
  case PadControl::South:
    return PadAction::StartGame;
  }
  return PadAction::None;
}

int latinKeyAt(std::uint32_t nativeScanCode) {
  // The rows of the main block from their first XKB keycode: evdev codes
  // plus 8, the same on every PC keyboard.
  struct Row {
    std::uint32_t first;
    std::string_view keys;
  };
  static constexpr std::array<Row, 4> rows{{
      {10, "1234567890-="},
      {24, "QWERTYUIOP[]"},
      {38, "ASDFGHJKL;'`"},
      {51, "\\ZXCVBNM,./"},
  }};
  for (const Row& row : rows) {
    if (nativeScanCode >= row.first && nativeScanCode < row.first + row.keys.size()) {
      // Qt's codes of these keys are their ASCII characters.
      static_assert(Qt::Key_QuoteLeft == '`' && Qt::Key_A == 'A' && Qt::Key_0 == '0' &&
                    Qt::Key_Backslash == '\\');
      return row.keys[nativeScanCode - row.first];
    }
  }
  return 0;
}

int gameKey(int qtKey, std::uint32_t nativeScanCode) {
  const int place = latinKeyAt(nativeScanCode);
  return place != 0 ? place : qtKey;
}

int gameKey(const QKeyEvent& event) {
  return gameKey(event.key(), event.nativeScanCode());
}

namespace {

std::map<int, QString>& labels() {
  static std::map<int, QString> learnt; // by the key of the place, at most the main block's keys
  return learnt;
}

// On X11 the server says which layouts are set (what setxkbmap set): with
// them XKB tells the label of every key, before it is ever pressed.
class X11Layout {
public:
  static X11Layout& instance() {
    static X11Layout layout;
    return layout;
  }
  ~X11Layout() {
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
  }
  X11Layout(const X11Layout&) = delete;
  X11Layout& operator=(const X11Layout&) = delete;

  // What the key at `keycode` types alone in the active layout; empty when
  // it types nothing or the layouts are not known.
  QString label(std::uint32_t keycode) const {
    if (keymap_ == nullptr) {
      return {};
    }
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap_, keycode);
    if (layouts == 0) {
      return {};
    }
    const xkb_keysym_t* syms = nullptr;
    const int count =
        xkb_keymap_key_get_syms_by_level(keymap_, keycode, group_ % layouts, 0, &syms);
    const char32_t character = count == 1 ? xkb_keysym_to_utf32(syms[0]) : 0;
    if (character <= U' ' || character == 0x7f) {
      return {};
    }
    return QString::fromUcs4(&character, 1).toUpper();
  }
  // The group of the active layout, from the X state of a key event.
  void setGroup(std::uint32_t state) { group_ = (state >> 13) & 3; }

private:
  X11Layout() {
    auto* x11 =
        qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
      return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    constexpr std::string_view name = "_XKB_RULES_NAMES";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr);
    if (atom == nullptr || screen == nullptr) {
      std::free(atom);
      return;
    }
    // Five strings, each ended by a NUL: rules, model, layout, variant, options.
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_STRING, 0, 1024),
        nullptr);
    std::free(atom);
    if (property == nullptr) {
      return;
    }
    const char* data = static_cast<const char*>(xcb_get_property_value(property));
    const int length = xcb_get_property_value_length(property);
    std::array<std::string, 5> parts;
    std::size_t part = 0;
    for (int i = 0; i < length && part < parts.size(); ++i) {
      if (data[i] == '\0') {
        ++part;
      } else {
        parts[part] += data[i];
      }
    }
    std::free(property);
    if (parts[2].empty()) {
      return;
    }
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{parts[0].c_str(), parts[1].c_str(), parts[2].c_str(),
                               parts[3].c_str(), parts[4].c_str()};
    keymap_ = context_ != nullptr
                  ? xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
                  : nullptr;
  }

  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  std::uint32_t group_ = 0;
};

// The XKB keycode of the US key `key` on the main block; 0 if none.
std::uint32_t placeOf(int key) {
  for (std::uint32_t code = 10; code < 62; ++code) {
    if (latinKeyAt(code) == key) {
      return code;
    }
  }
  return 0;
}

} // namespace

void noteKeyLabel(const QKeyEvent& event) {
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    X11Layout::instance().setGroup(event.nativeModifiers());
  }
  const int place = latinKeyAt(event.nativeScanCode());
  const QString text = event.text();
  // Shift gives another character on many keys; a label is what the key
  // types alone.
  if (place == 0 || text.size() != 1 || !text.at(0).isPrint() ||
      (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    return;
  }
  labels()[place] = text.toUpper();
}

QString keyLabel(int key) {
  if (key == 0) {
    return QStringLiteral("-");
  }
  // The arrows as they are drawn on the keys, whatever the language.
  switch (key) {
  case Qt::Key_Up:
    return QStringLiteral("\u2191");
  case Qt::Key_Down:
    return QStringLiteral("\u2193");
  case Qt::Key_Left:
    return QStringLiteral("\u2190");
  case Qt::Key_Right:
    return QStringLiteral("\u2192");
  default:
    break;
  }
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    if (const std::uint32_t place = placeOf(key); place != 0) {
      if (const QString label = X11Layout::instance().label(place); !label.isEmpty()) {
        return label;
      }
    }
  }
  const auto found = labels().find(key);
  if (found != labels().end()) {
    return found->second;
  }
  return QKeySequence(key).toString(QKeySequence::NativeText);
}

} // namespace zarn
