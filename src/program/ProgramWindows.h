#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zarn {

class FameTable;
struct BoardSpec;
struct DailyDay;

// The windows the program shows. Each modal one returns when it has closed.
class ProgramWindows {
public:
  virtual ~ProgramWindows() = default;
  // The name entry: the text confirmed with OK, or nothing when it was
  // closed any other way.
  virtual std::optional<std::string> askName() = 0;
  // The hall of fame, modal. While it is open the window reports its first
  // showing and a confirmed Clear to the program's fame commands.
  virtual void showFame(const FameTable& table) = 0;
  // The table shown has changed: show it again at once.
  virtual void fameChanged() = 0;
  virtual void showDrugMessage(const std::string& text) = 0; // modal, closes itself
  virtual void startAnimation() = 0;
  virtual void showError(const std::string& message) = 0;
  // The speed dialog showing `milliseconds`: the chosen interval, or nothing
  // when it was cancelled.
  virtual std::optional<int> askSpeed(int milliseconds) = 0;
  // Before a field setup is applied: false when the player, told that the
  // window for `spec` will not fit the screen, chose to go back.
  virtual bool acceptBoardSize(const BoardSpec& spec) = 0;
  // The field setup dialog, modal: true when OK or Save applied a choice.
  virtual bool showFieldSetup() = 0;
  virtual void showAbout() = 0; // modal
  virtual void showHelp(const std::string& topic) = 0;
  // Every caption of every window in the language.
  virtual void applyLanguage(bool russian) = 0;
  // While a recording plays: call Program::watchWake once, this many
  // milliseconds from now (a later call replaces an earlier one).
  virtual void wakeAfter(int milliseconds) = 0;
  // What the title and the panel say of the session in force besides the
  // game's own captions: which recording plays; empty for a plain game.
  virtual void showSession(const std::string& caption) { (void)caption; }
  // The daily table, modal: the days newest first, each place's game given
  // as the full path of its recording (empty when none is kept). While it is
  // open the window reports its first showing to the fame commands.
  virtual void showDailyTable(const std::vector<DailyDay>& days) { (void)days; }
};

} // namespace zarn
