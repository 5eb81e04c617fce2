#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fame/FameTable.h"
#include "game/GameLimits.h"
#include "fame/DailyTable.h"
#include "program/Report.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace zarn {

// The game of the day: the day's table as this window knows it, and the
// daily game under way.
class DailyFlow {
public:
  // `settingsFile`: the real settings file, when there is one, which other
  // windows share.
  DailyFlow(IniFile& ini, const std::optional<std::filesystem::path>& settingsFile,
            ReportWrite report)
      : ini_(ini), settingsFile_(settingsFile), report_(std::move(report)) {}

  void load();
  const DailyTable& table() const { return table_; }

  bool playing() const { return game_.has_value(); }
  // A daily game of `date` begins.
  void begin(const DailyDate& date);
  const DailyDate& date() const { return game_->date; }
  // The seed of the game's next round.
  std::uint32_t nextSeed();
  // The first round is laid out again: it takes the first seed again.
  void restartRounds() { game_->round = 0; }
  // The game's table, as the hall of fame's rules see it.
  FameTable fame() const { return table_.fameOf(game_->date); }
  // The game's final score enters the day's table: the place taken, or 0.
  int enter(std::int32_t score, std::string_view name);
  // The game is over: an entry it made is stored with `savedGame`, its
  // recording.
  void end(const std::string& savedGame);

  // The days up to `today` as the daily table's window shows them: each
  // place's game as the full path of its recording in `folder`, if kept.
  std::vector<DailyDay> view(const DailyDate& today,
                             const std::optional<std::filesystem::path>& folder) const;

private:
  struct Game {
    DailyDate date;
    std::uint32_t round = 0;
    int place = 0; // taken in the day's table
  };

  IniFile& ini_;
  const std::optional<std::filesystem::path>& settingsFile_;
  ReportWrite report_;
  DailyTable table_;
  // The table as this window last read or wrote it.
  DailyTable base_;
  std::optional<Game> game_;
};

} // namespace zarn
