#include "replay/FakeShell.h"

#include <utility>

namespace zarn {

FakeShell::FakeShell(std::int32_t fieldSize, std::int32_t realCell)
    // The captions the main window starts with.
    : captions_{{Label::Score, "0"},
                {Label::Lives, "x 3"},
                {Label::Meals, "x 0"},
                {Label::Length, "3"},
                {Label::Level, "0 уровень"}} {
  resize(fieldSize, realCell);
}

void FakeShell::resize(std::int32_t fieldSize, std::int32_t realCell) {
  pole_ = fieldSize < 1 ? 1 : fieldSize;
  realCell_ = realCell < 1 ? 1 : realCell;
  grid_.assign(static_cast<std::size_t>(pole_) * static_cast<std::size_t>(pole_), -1);
}

int FakeShell::slotAt(std::int32_t column, std::int32_t row) const {
  if (column < 0 || row < 0 || column >= pole_ || row >= pole_) {
    return -1;
  }
  return grid_[static_cast<std::size_t>(row) * static_cast<std::size_t>(pole_) +
               static_cast<std::size_t>(column)];
}

void FakeShell::drawTile(int slot, Position at) {
  ++tilesDrawn_;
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

void FakeShell::markSounds(bool allSounds, bool stepSound) {
  checkedAllSounds = allSounds;
  checkedStepSound = stepSound;
}

bool FakeShell::openBackground(Cue cue, bool play, std::string& error) {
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

void FakeShell::showNameEntry() {
  dialogs.emplace_back("FormName");
  if (onNameEntry) {
    onNameEntry();
  }
}

void FakeShell::showFame() {
  dialogs.emplace_back("FormFame");
  if (onFame) {
    onFame();
  }
}

void FakeShell::showDrugMessage(int seconds) {
  drugSeconds = seconds;
  showDrugMessage(std::to_string(seconds));
}

void FakeShell::showDrugMessage(const std::string& text) {
  dialogs.emplace_back("FormMesWarn");
  lastDrugMessage = text;
  if (onDrugMessage) {
    onDrugMessage();
  }
}

bool FakeShell::buildBoard(const BoardSpec& spec, std::string& error) {
  builds.push_back(spec);
  resize(spec.fieldSize, spec.realCell);
  if (!brokenTileFile.empty() && spec.tileFile == brokenTileFile) {
    error = "Cannot load the tile sheet " + spec.tileFile;
    return false;
  }
  return true;
}

std::optional<std::string> FakeShell::askName() {
  dialogs.emplace_back("FormName");
  if (onNameEntry) {
    onNameEntry();
  }
  return std::exchange(nameAnswer, std::nullopt);
}

void FakeShell::showFame(const FameTable&) {
  dialogs.emplace_back("FormFame");
  if (onFame) {
    onFame();
  }
}

std::optional<int> FakeShell::askSpeed(int) {
  dialogs.emplace_back("FormVel");
  return std::exchange(speedAnswer, std::nullopt);
}

bool FakeShell::acceptBoardSize(const BoardSpec& spec) {
  dialogs.push_back("board size " + std::to_string(spec.fieldSize) + " x " +
                    std::to_string(spec.realCell));
  return boardSizeAnswer;
}

bool FakeShell::showFieldSetup() {
  dialogs.emplace_back("FormSet");
  if (onFieldSetup) {
    onFieldSetup();
  }
  return fieldSetupAnswer;
}

std::uint32_t FakeShell::clockSeed() {
  if (clockSource) {
    return clockSource();
  }
  return ++clockCounter_;
}

} // namespace zarn
