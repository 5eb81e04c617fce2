/*
 * Plays the user's part in the program's dialogs: a call that opens a window notes it in dialogs,
 * runs the hook a caller may have set, and returns an answer prepared beforehand. The name and
 * speed answers serve one showing each, while the two bool answers stay until changed.
 */
#include "replay/FakeShell.h"

#include <utility>

namespace zarn {

FakeShell::FakeShell(std::int32_t fieldSize, std::int32_t realCell)
    : FakePorts(fieldSize, realCell) {
  interval = DefaultSpeed;
  setCaption(Label::Score, "0");
  setCaption(Label::Lives, "x " + std::to_string(StartLives));
  setCaption(Label::Meals, "x 0");
  setCaption(Label::Length, "3");
  setCaption(Label::Level, "0 уровень");
}

std::optional<std::string> FakeShell::askName() {
  dialogs.emplace_back("FormName");
  // The hook runs before the answer is taken, so it can still set nameAnswer for this very
  // showing.
  if (onNameEntry) {
    onNameEntry();
  }
  return std::exchange(nameAnswer, std::nullopt);
}

void FakeShell::showDrugMessage(const std::string& text) {
  dialogs.emplace_back("FormMesWarn");
  lastDrugMessage = text;
  if (onDrugMessage) {
    onDrugMessage();
  }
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

} // namespace zarn
