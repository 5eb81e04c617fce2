#include "replay/FakeShell.h"

namespace zarn {

FakeShell::FakeShell(std::int32_t poleSquatre, std::int32_t realCell)
    // The captions the main window is designed with.
    : captions_{{Label::LScore, "0"},
                {Label::LHead, "x 3"},
                {Label::LLong, "x 0"},
                {Label::LabLon, "3"},
                {Label::Llev, "0 уровень"}} {
  resize(poleSquatre, realCell);
}

void FakeShell::resize(std::int32_t poleSquatre, std::int32_t realCell) {
  pole_ = poleSquatre < 1 ? 1 : poleSquatre;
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

bool FakeShell::openBackgroundCue(const std::string& file, bool play) {
  if (failBackgroundOpen) {
    return false;
  }
  backgroundOpened.push_back(file);
  if (play) {
    cues.push_back(file);
  }
  return true;
}

void FakeShell::showNameEntry() {
  dialogs.push_back("FormName");
  if (onNameEntry) {
    onNameEntry();
  }
}

void FakeShell::showFame() {
  dialogs.push_back("FormFame");
  if (onFame) {
    onFame();
  }
}

void FakeShell::showDrugMessage(const std::string& text) {
  dialogs.push_back("FormMesWarn");
  lastDrugMessage = text;
  if (onDrugMessage) {
    onDrugMessage();
  }
}

std::uint32_t FakeShell::clockSeed() {
  if (clockSource) {
    return clockSource();
  }
  return ++clockCounter_;
}

} // namespace zarn
