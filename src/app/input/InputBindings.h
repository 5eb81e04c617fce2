#pragma once

#include <QString>

#include <array>
#include <string>
#include <vector>

#include "game/Steering.h"
#include "program/PadSteering.h"
#include "settings/IniFile.h"

class QKeyEvent;

namespace zarn {

// Every control of a pad that can mean something to the game.
enum class PadControl {
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  StickUp,
  StickDown,
  StickLeft,
  StickRight,
  Start,
  South
};

// An action of [Keys] that cannot be used as written, and why (in English).
struct KeyProblem {
  Steering action;
  std::string why;
  // "[Keys] Up: <why>; the usual key is used"
  std::string line() const;
};

// The one table from the keyboard's keys and the pad's controls to what the
// game is asked: a direction, the pause, the start of a waiting game. No
// other part of the game knows which key does what; the menu's own
// shortcuts (F1, F2, F11, the Ctrl keys) are the menu's.
//
// A key is a Qt key without modifiers, as the game goes by it (gameKey): on
// the main block of the keyboard the place of the key, named as a US keyboard
// labels it, so that W, A, S and D lie under the same fingers whatever layout
// is active.
class InputBindings {
public:
  // The actions a player binds, in this order: Up, Down, Left, Right, Pause.
  static constexpr int Actions = 5;
  static constexpr int KeysPerAction = 2;
  // Qt keys; 0 for an empty place.
  using Keys = std::array<std::array<int, KeysPerAction>, Actions>;

  // Today's keys: the arrows, and P to pause.
  static InputBindings arrows();
  // The arrows and W, A, S, D beside them.
  static InputBindings arrowsAndWasd();

  // The [Keys] section of the settings; an action it does not name, or names
  // in a way that cannot be used, keeps its usual keys, and `problems` says
  // why, in the order of the actions.
  static InputBindings fromSettings(const IniFile& ini, std::vector<KeyProblem>& problems);
  // Writes the five actions' keys, under the settings file's lock, as one
  // change of their five lines.
  IniFile::WriteResult save(IniFile& ini) const { return ini.write(batch()); }
  // The keys of [Keys], as save writes them.
  IniFile::Batch batch() const;

  const Keys& keys() const { return keys_; }
  void setKey(Steering action, int place, int key);
  bool operator==(const InputBindings& other) const { return keys_ == other.keys_; }

  // What a key asks: Steering::None for a key bound to nothing.
  Steering forKey(int key) const;
  // What a pad control asks.
  PadAction forPad(PadControl control) const;
  // The first key of the pause: the pause item of the menu shows it.
  int pauseKey() const { return keys_[4][0] != 0 ? keys_[4][0] : keys_[4][1]; }

  // The key as [Keys] writes it ("Up", "W", "Space").
  static QString keyText(int key);
  // [Keys]'s name of an action ("Up", ..., "Pause").
  static const char* actionName(Steering action);
  static Steering action(int index) { return static_cast<Steering>(index); }

  // Why a key cannot be bound at all (a modifier alone, a key with
  // modifiers, a key of the menu's, no key of a US keyboard's place), in
  // English; empty when it can.
  static std::string unusable(int key, Qt::KeyboardModifiers modifiers);
  static bool isModifier(int key);

private:
  Keys keys_{};
};

// The key the game and the menu's shortcuts go by for a key press: on the
// main block its place, named by the US key there (a Cyrillic letter, an
// AZERTY "&" or a Dvorak "," on the W key are W); elsewhere the key itself.
int gameKey(int qtKey, std::uint32_t nativeScanCode);
int gameKey(const QKeyEvent& event);

// What the active layout prints on a key of the main block is learnt from
// the key presses seen (Qt does not tell it otherwise): keyLabel shows a key
// as labelled where it is known, else by its name.
void noteKeyLabel(const QKeyEvent& event);
QString keyLabel(int key);

// The US key (Qt::Key_A.., Qt::Key_0.., Qt::Key_Comma..) on the physical key
// of this XKB keycode (what X11 and Wayland report as the native scan code);
// 0 for a key outside the main block.
int latinKeyAt(std::uint32_t nativeScanCode);

} // namespace zarn
