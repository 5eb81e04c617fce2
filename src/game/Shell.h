#pragma once

#include <cstdint>
#include <string>

#include "game/Position.h"

namespace zarn {

// The side-panel labels that mirror values of the game state.
enum class Label { LScore, LHead, LLong, LabLon, Llev };

// Everything the engine needs from the world outside the rules. The Qt main
// window is one shell, the tests' fake another. The engine calls these
// exactly where the rules say "draw", "play", "show"; it never owns a timer,
// reads the clock or opens a file itself.
class Shell {
public:
  virtual ~Shell() = default;

  // The field image: an opaque copy of tile slot `slot` with its top-left
  // corner at pixel position `at`. Positions outside the field are clipped.
  virtual void drawTile(int slot, Position at) = 0;

  // The game clock (Timer1) and the exit clock (Timer2).
  virtual void setGameClock(bool on) = 0;
  virtual bool gameClock() const = 0;
  virtual void setExitClock(bool on) = 0;
  virtual bool exitClock() const = 0;
  // Interval of the game clock in milliseconds: the speed, and so the worth of a meal.
  virtual int gameInterval() const = 0;

  virtual void setCaption(Label label, const std::string& text) = 0;

  // Blocking cue: returns when the sound has ended; a missing file is silent.
  virtual void playCue(const std::string& file) = 0;
  // Background cue: opens `file` (closing the one still open) and, when `play`
  // is set, starts it without waiting. Returns false when the open failed; the
  // shell has then told the player and the calling handler stops there.
  virtual bool openBackgroundCue(const std::string& file, bool play) = 0;

  // Menu switches the rules read.
  virtual bool allSounds() const = 0; // Nsnd
  virtual bool stepSound() const = 0; // NsndStep
  virtual bool russian() const = 0;   // Russian1

  // Dialogs and the side panel.
  virtual void showNameEntry() = 0;                          // FormName, modal
  virtual void showFame() = 0;                               // FormFame, modal
  virtual void showDrugMessage(const std::string& text) = 0; // FormMesWarn, modal, closes itself
  virtual void startAnimation() = 0;                         // Anim, plays once
  virtual void checkLevelItem(int level) = 0;                // level menu check mark
  virtual int fameMinScore() const = 0; // score of the hall of fame's last place

  // A fresh seed from the clock, taken at a round start when no seed was fixed.
  virtual std::uint32_t clockSeed() = 0;
};

} // namespace zarn
