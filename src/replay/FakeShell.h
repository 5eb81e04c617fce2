#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/Shell.h"

namespace zarn {

// A shell without a screen: it records what the engine asks of it. The field
// is a grid of tile slots per cell, so a check reads "cell (15, 26) shows
// slot 8". Serves every engine test and the headless replay.
class FakeShell : public Shell {
public:
  FakeShell(std::int32_t poleSquatre, std::int32_t realCell);

  // A new field geometry; the grid starts out undrawn (-1 everywhere).
  void resize(std::int32_t poleSquatre, std::int32_t realCell);

  // What the field shows at a cell, -1 when nothing was ever drawn there.
  int slotAt(std::int32_t column, std::int32_t row) const;
  std::int64_t tilesDrawn() const { return tilesDrawn_; }
  std::int64_t offFieldDraws() const { return offFieldDraws_; }
  const std::string& caption(Label label) const { return captions_.at(label); }

  void drawTile(int slot, Position at) override;
  void setGameClock(bool on) override { gameClock_ = on; }
  bool gameClock() const override { return gameClock_; }
  void setExitClock(bool on) override { exitClock_ = on; }
  bool exitClock() const override { return exitClock_; }
  int gameInterval() const override { return interval; }
  void setCaption(Label label, const std::string& text) override { captions_[label] = text; }
  void playCue(const std::string& file) override { cues.push_back(file); }
  bool openBackgroundCue(const std::string& file, bool play) override;
  bool allSounds() const override { return soundsOn; }
  bool stepSound() const override { return stepSoundOn; }
  bool russian() const override { return russianOn; }
  void showNameEntry() override;
  void showFame() override;
  void showDrugMessage(const std::string& text) override;
  void startAnimation() override { dialogs.push_back("Anim"); }
  void checkLevelItem(int level) override { checkedLevel = level; }
  int fameMinScore() const override { return fameMin; }
  std::uint32_t clockSeed() override;

  // Settings a test may change.
  int interval = 100;
  bool soundsOn = true;
  bool stepSoundOn = false;
  bool russianOn = true;
  int fameMin = 0;
  bool failBackgroundOpen = false;
  // Optional behaviour of the modal dialogs, run while they are "open".
  std::function<void()> onNameEntry;
  std::function<void()> onFame;
  std::function<void()> onDrugMessage;
  std::function<std::uint32_t()> clockSource;

  // What was asked, in order.
  std::vector<std::string> cues; // blocking cues and background cues that played
  std::vector<std::string> backgroundOpened;
  std::vector<std::string> dialogs; // "FormName", "FormFame", "FormMesWarn", "Anim"
  std::string lastDrugMessage;
  int checkedLevel = 0;

private:
  std::int32_t pole_ = 0;
  std::int32_t realCell_ = 1;
  std::vector<int> grid_;
  std::int64_t tilesDrawn_ = 0;
  std::int64_t offFieldDraws_ = 0;
  bool gameClock_ = false;
  bool exitClock_ = false;
  std::uint32_t clockCounter_ = 0;
  std::map<Label, std::string> captions_;
};

} // namespace zarn
