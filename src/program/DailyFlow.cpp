/*
 * Carries a daily game from its start through its round seeds and table entry to the stored
 * result. The game lives in game_, which nextSeed, enter and end dereference, so begin must come
 * before them. A game that took no place leaves the settings untouched.
 */
#include "program/DailyFlow.h"

#include <system_error>
#include <utility>

#include "program/DailyRules.h"

namespace zarn {

void DailyFlow::load() {
  table_.load(ini_);
  base_ = table_;
}

void DailyFlow::begin(const DailyDate& date) {
  Game game;
  game.date = date;
  game_ = game;
}

std::uint32_t DailyFlow::nextSeed() {
  // The first call draws for round 0, the next for round 1.
  return dailySeed(dateNumber(game_->date), game_->round++);
}

int DailyFlow::enter(std::int32_t score, std::string_view name) {
  game_->place = table_.insert(game_->date, score, name);
  return game_->place;
}

void DailyFlow::end(const std::string& savedGame) {
  // Emptied before saving, so playing() is already false when report_ runs.
  Game game = std::move(*game_);
  game_.reset();
  if (game.place > 0) {
    if (!savedGame.empty()) {
      table_.setGame(game.date, game.place, savedGame);
    }
    if (settingsFile_) {
      // Another window may have entered games of the same day meanwhile.
      const DailyPlace entry{table_.fameOf(game.date).place(game.place), savedGame};
      report_(table_.saveDayOver(ini_, game.date, base_, {entry}));
      base_ = table_;
    } else {
      report_(table_.saveDay(ini_, game.date));
    }
  }
}

std::vector<DailyDay> DailyFlow::view(const DailyDate& today,
                                      const std::optional<std::filesystem::path>& folder) const {
  std::vector<DailyDay> days = table_.recent(today);
  for (DailyDay& day : days) {
    for (DailyPlace& place : day.places) {
      // With an error code a failed lookup counts as no file instead of throwing.
      std::error_code ec;
      if (!place.game.empty() && folder &&
          std::filesystem::is_regular_file(*folder / place.game, ec)) {
        place.game = (*folder / place.game).string();
      } else {
        place.game.clear();
      }
    }
  }
  return days;
}

} // namespace zarn
