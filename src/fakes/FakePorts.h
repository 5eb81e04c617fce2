#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ports/BoardPort.h"
#include "ports/ClockPort.h"
#include "ports/FieldPort.h"
#include "ports/FolderPort.h"
#include "ports/GameWindows.h"
#include "ports/PanelPort.h"
#include "ports/SoundPort.h"
#include "ports/Switches.h"

namespace zarn {

// A screen, clocks and speakers that record what they are asked. The field
// is a grid of tile slots per cell, so a check reads "cell (15, 26) shows
// slot 8". It stands in for every port below the program, where it also
// plays the hall of fame's part for an engine with no program above it.
class FakePorts : public FieldPort,
                  public PanelPort,
                  public ClockPort,
                  public SoundPort,
                  public GameWindows,
                  public BoardPort {
public:
  FakePorts(std::int32_t fieldSize, std::int32_t realCell);

  // A new field geometry; the grid starts out undrawn (-1 everywhere).
  void resize(std::int32_t fieldSize, std::int32_t realCell);

  // What the field shows at a cell, -1 when nothing was ever drawn there.
  int slotAt(std::int32_t column, std::int32_t row) const;
  // Off: draws are only counted. A proof of a game needs no picture, and
  // the rules draw the whole snake every tick.
  void keepGrid(bool on) { keepGrid_ = on; }
  std::int64_t tilesDrawn() const { return tilesDrawn_; }
  std::int64_t offFieldDraws() const { return offFieldDraws_; }
  // A caption as last set; empty until it is.
  std::string caption(Label label) const;

  // FieldPort
  void drawTile(int slot, Position at) override;
  // PanelPort
  void setCaption(Label label, const std::string& text) override { captions_[label] = text; }
  void markLevel(int level) override { checkedLevel = level; }
  void markSpeed(SpeedItem item) override { checkedSpeed = item; }
  void markSounds(bool allSounds, bool stepSound) override;
  void markLanguage(bool russian) override { checkedRussian = russian; }
  // ClockPort
  void setGameClock(bool on) override { gameClock_ = on; }
  bool gameClock() const override { return gameClock_; }
  void setExitClock(bool on) override { exitClock_ = on; }
  bool exitClock() const override { return exitClock_; }
  void setGameInterval(int milliseconds) override { interval = milliseconds; }
  std::uint32_t clockSeed() override;
  // SoundPort
  void play(Cue cue) override { cues.emplace_back(cueFile(cue)); }
  void startCue(Cue cue) override { play(cue); }
  void waitForCue() override {}
  void playUnheld(Cue cue) override {
    ++unheldCues;
    play(cue);
  }
  bool openBackground(Cue cue, bool play, std::string& error) override;
  // GameWindows, for an engine without a program above it.
  void showNameEntry() override;
  void showFame() override;
  int fameMinScore() const override { return fameMin; }
  void showDrugMessage(int seconds) override;
  void showLevel(int level, bool wordFirst) override { shownLevel = {level, wordFirst}; }
  void startAnimation() override { dialogs.emplace_back("Anim"); }
  void showError(const std::string& message) override { errors.push_back(message); }
  // BoardPort
  bool buildBoard(const BoardSpec& spec, std::string& error) override;

  // Settings a test may change.
  int interval = 0;
  // No settings file and no recordings but those a test names.
  NoFolders folders;
  Switches switches;
  int fameMin = 0;
  bool failBackgroundOpen = false;
  // A tile sheet by this name does not load.
  std::string brokenTileFile;
  // Optional behaviour of the modal windows, run while they are "open".
  std::function<void()> onNameEntry;
  std::function<void()> onFame;
  std::function<void()> onDrugMessage;
  std::function<std::uint32_t()> clockSource;

  // What was asked, in order.
  std::vector<std::string> cues; // blocking cues and background cues that played
  int unheldCues = 0;            // of `cues`, those that held nothing (a watched game's)
  std::vector<std::string> backgroundOpened;
  std::vector<std::string> dialogs; // "FormName", "FormFame", "FormMesWarn", "Anim", ...
  std::vector<std::string> errors;
  std::vector<BoardSpec> builds;
  int drugSeconds = 0; // what the rules gave the drug's message
  // The level the rules last showed, and whether its word came first.
  std::pair<int, bool> shownLevel{0, false};
  int checkedLevel = 0;
  std::optional<SpeedItem> checkedSpeed;
  std::optional<bool> checkedRussian;
  std::optional<bool> checkedAllSounds;
  std::optional<bool> checkedStepSound;

private:
  std::int32_t pole_ = 0;
  std::int32_t realCell_ = 1;
  std::vector<int> grid_;
  bool keepGrid_ = true;
  std::int64_t tilesDrawn_ = 0;
  std::int64_t offFieldDraws_ = 0;
  bool gameClock_ = false;
  bool exitClock_ = false;
  std::uint32_t clockCounter_ = 0;
  std::map<Label, std::string> captions_;
};

} // namespace zarn
