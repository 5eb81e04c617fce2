/*
 * Answers the engine's calls from memory and keeps a record of them. Draws land in a grid of slots
 * that resize() clears, while sounds, dialogs and builds are appended to lists in call order.
 * Failures and the reactions to dialogs come from fields that the caller sets beforehand.
 */
#include "fakes/FakePorts.h"

namespace zarn {

FakePorts::FakePorts(std::int32_t fieldSize, std::int32_t realCell) {
  resize(fieldSize, realCell);
}

std::string FakePorts::caption(Label label) const {
  const auto found = captions_.find(label);
  return found != captions_.end() ? found->second : std::string();
}

void FakePorts::resize(std::int32_t fieldSize, std::int32_t realCell) {
  // Sizes below 1 become 1, so the grid has at least one cell and drawTile() cannot divide by
  // zero.
  pole_ = fieldSize < 1 ? 1 : fieldSize;
  realCell_ = realCell < 1 ? 1 : realCell;
  grid_.assign(static_cast<std::size_t>(pole_) * static_cast<std::size_t>(pole_), -1);
}

int FakePorts::slotAt(std::int32_t column, std::int32_t row) const {
  if (column < 0 || row < 0 || column >= pole_ || row >= pole_) {
    return -1;
  }
  return grid_[static_cast<std::size_t>(row) * static_cast<std::size_t>(pole_) +
               static_cast<std::size_t>(column)];
}

void FakePorts::drawTile(int slot, Position at) {
  // Counted before any test, so the total includes draws off the field and those made while the
  // grid is switched off.
  ++tilesDrawn_;
  if (!keepGrid_) {
    return;
  }
  // A draw must start exactly on a cell's corner: with 20-pixel cells x = 40 is column 2, while x
  // = 45 counts as off the field.
  if (at.x < 0 || at.y < 0 || at.x % realCell_ != 0 || at.y % realCell_ != 0) {
    ++offFieldDraws_;
    return;
  }
  const std::int32_t column = at.x / realCell_;
  const std::int32_t row = at.y / realCell_;
  if (column >= pole_ || row >= pole_) {
    ++offFieldDraws_;
    return;
  }
  grid_[static_cast<std::size_t>(row) * static_cast<std::size_t>(pole_) +
        static_cast<std::size_t>(column)] = slot;
}

void FakePorts::markSounds(bool allSounds, bool stepSound) {
  checkedAllSounds = allSounds;
  checkedStepSound = stepSound;
}

bool FakePorts::openBackground(Cue cue, bool play, std::string& error) {
  const std::string file(cueFile(cue));
  if (failBackgroundOpen) {
    error = "Cannot open " + file;
    return false;
  }
  backgroundOpened.push_back(file);
  if (play) {
    cues.push_back(file);
  }
  return true;
}

void FakePorts::showNameEntry() {
  // Noted before the callback runs, so the callback already finds this dialog in the list.
  dialogs.emplace_back("FormName");
  if (onNameEntry) {
    onNameEntry();
  }
}

void FakePorts::showFame() {
  dialogs.emplace_back("FormFame");
  if (onFame) {
    onFame();
  }
}

void FakePorts::showDrugMessage(int seconds) {
  drugSeconds = seconds;
  dialogs.emplace_back("FormMesWarn");
  if (onDrugMessage) {
    onDrugMessage();
  }
}

bool FakePorts::buildBoard(const BoardSpec& spec, std::string& error) {
  builds.push_back(spec);
  // The new geometry is taken on even when the tile sheet then fails, which leaves an undrawn grid
  // of the requested size.
  resize(spec.fieldSize, spec.realCell);
  if (!brokenTileFile.empty() && spec.tileFile == brokenTileFile) {
    error = "Cannot load the tile sheet " + spec.tileFile;
    return false;
  }
  return true;
}

std::uint32_t FakePorts::clockSeed() {
  if (clockSource) {
    return clockSource();
  }
  // Without a clock source the seeds are 1, 2, 3 and so on, the same in each run.
  return ++clockCounter_;
}

} // namespace zarn
