#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fakes/FakePorts.h"
#include "game/Engine.h"
#include "program/Program.h"
#include "program/ProgramWindows.h"

namespace zarn {

// A front end without a screen: the fake ports below the program, and the
// windows the program opens, recording what they are asked. It stands in
// for the whole front end of the program's tests and the headless replay.
class FakeShell : public FakePorts, public ProgramWindows {
public:
  // The captions and the clock are those the main window starts with.
  FakeShell(std::int32_t fieldSize, std::int32_t realCell);

  // The ports an engine of its own takes.
  GamePorts gamePorts() { return GamePorts{*this, *this, *this, *this, *this, switches}; }
  // The ports a program takes.
  ProgramPorts programPorts() {
    return ProgramPorts{*this, *this, *this, *this, *this, *this, folders};
  }

  // GameWindows and ProgramWindows share these.
  using FakePorts::showDrugMessage;
  using FakePorts::showFame;
  void startAnimation() override { FakePorts::startAnimation(); }
  void showError(const std::string& message) override { FakePorts::showError(message); }
  // ProgramWindows
  std::optional<std::string> askName() override;
  void showDrugMessage(const std::string& text) override;
  void showFame(const FameTable& table) override;
  void fameChanged() override { dialogs.emplace_back("FormFame changed"); }
  std::optional<int> askSpeed(int milliseconds) override;
  bool acceptBoardSize(const BoardSpec& spec) override;
  bool showFieldSetup() override;
  void showAbout() override { dialogs.emplace_back("AboutBox"); }
  void showHelp(const std::string& topic) override { helpTopics.push_back(topic); }
  void applyLanguage(bool russian) override { languageApplied = russian; }
  void wakeAfter(int milliseconds) override { wakes.push_back(milliseconds); }
  void showSession(const std::string& caption) override { sessionCaption = caption; }
  void showDailyTable(const std::vector<DailyDay>& days) override {
    dialogs.emplace_back("FormDaily");
    dailyTables.push_back(days);
    if (onFame) {
      onFame();
    }
  }

  // What the modal windows answer: the name entry's OK text, the speed
  // dialog's choice, whether the field setup applied.
  std::optional<std::string> nameAnswer;
  std::optional<int> speedAnswer;
  bool fieldSetupAnswer = false;
  bool boardSizeAnswer = true;
  std::function<void()> onFieldSetup;

  std::vector<std::string> helpTopics;
  std::vector<int> wakes;
  std::vector<std::vector<DailyDay>> dailyTables; // the daily table at each showing
  std::string lastDrugMessage;
  std::optional<bool> languageApplied;
  std::string sessionCaption; // as last shown
};

} // namespace zarn
