#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "program/ProgramWindows.h"
#include "program/Report.h"
#include "settings/FieldSetup.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace zarn {

// What the field setup dialogs do to the program's settings: a choice is
// checked, the player asked about a window too large for the screen, and the
// field's keys stored; tile sets are deleted and added. The board is built
// by whoever opened the dialog, once it has closed.
class FieldSetupFlow {
public:
  FieldSetupFlow(Settings& settings, ProgramWindows& windows, IniFile& ini, ReportWrite report)
      : settings_(settings), windows_(windows), ini_(ini), report_(std::move(report)) {}

  // As FieldSetupCommands has them.
  std::optional<std::string> apply(const FieldSetupChoice& choice, bool save);
  bool deleteTileSet(int selectedIndex);
  std::optional<std::string> addTileSet(std::string_view name, std::string file, int size);

private:
  Settings& settings_;
  ProgramWindows& windows_;
  IniFile& ini_;
  ReportWrite report_;
};

} // namespace zarn
