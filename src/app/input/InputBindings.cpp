#include "app/input/InputBindings.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QStringList>

#include <map>
#include <string_view>

namespace zarn {
namespace {

constexpr const char* Section = "Keys";
constexpr std::array<const char*, InputBindings::Actions> Names{"Up", "Down", "Left", "Right",
                                                                "Pause"};

// The menu's own keys without modifiers: help, a new game, full screen.
constexpr std::array<int, 3> MenuKeys{Qt::Key_F1, Qt::Key_F2, Qt::Key_F11};

bool isModifier(int key) {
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

InputBindings InputBindings::fromSettings(const IniFile& ini, std::vector<std::string>& problems) {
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
  // rounds end with the usual keys, which never meet.
  for (int round = 0; round < Actions; ++round) {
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
      problems.push_back(std::string("[Keys] ") + Names[s] + ": " + why[s] +
                         "; the usual key is used");
    }
  }
  return b;
}

IniFile::WriteResult InputBindings::save(IniFile& ini) const {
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
  return ini.write(batch);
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

} // namespace

void noteKeyLabel(const QKeyEvent& event) {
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
  const auto found = labels().find(key);
  if (found != labels().end()) {
    return found->second;
  }
  return QKeySequence(key).toString(QKeySequence::NativeText);
}

} // namespace zarn
