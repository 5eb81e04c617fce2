/*
 * The file name is a waiting game's only record of day and turn, so list() reads the folder afresh
 * each time. add() starts from that list, removes the oldest games until the new one fits and
 * writes it under the turn after the highest found. The names nameOf builds must stay readable to
 * gameOf, or a written game would not be listed.
 */
#include "app/league/DailyOutbox.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "settings/AtomicFile.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t MaxTurn = 999'999'999;

// "2026-12-31-000007.zarn": the day, then the turn.
std::optional<DailyOutbox::Game> gameOf(const fs::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  constexpr std::string_view suffix = ".zarn";
  // At least 22 characters: ten for the day, a dash, six digits and the suffix. A longer turn
  // passes, as nameOf pads but does not cut.
  if (name.size() < 10 + 1 + 6 + suffix.size() || !name.ends_with(suffix) || name[10] != '-') {
    return std::nullopt;
  }
  const std::optional<DailyDate> date = parseDailyDate(std::string_view(name).substr(0, 10));
  const std::string_view digits =
      std::string_view(name).substr(11, name.size() - 11 - suffix.size());
  std::uint64_t turn = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), turn);
  std::error_code error;
  // The digits must be used up, so "00012a" is no game. is_regular_file follows links, hence the
  // separate test for one.
  if (!date || ec != std::errc{} || end != digits.data() + digits.size() || turn == 0 ||
      turn > MaxTurn || !entry.is_regular_file(error) || entry.is_symlink(error)) {
    return std::nullopt;
  }
  const std::uintmax_t size = entry.file_size(error);
  if (error) {
    return std::nullopt;
  }
  return DailyOutbox::Game{entry.path(), *date, turn, size};
}

std::string nameOf(const DailyDate& date, std::uint64_t turn) {
  std::string digits = std::to_string(turn);
  if (digits.size() < 6) {
    digits.insert(0, 6 - digits.size(), '0');
  }
  return formatDailyDate(date) + "-" + digits + ".zarn";
}

} // namespace

std::vector<DailyOutbox::Game> DailyOutbox::list() const {
  std::vector<Game> games;
  std::error_code error;
  fs::directory_iterator it(folder_, error);
  // Far more entries than the outbox ever holds are not looked at.
  for (std::size_t seen = 0; !error && it != fs::directory_iterator() && seen < 10 * MaxGames;
       it.increment(error), ++seen) {
    if (std::optional<Game> game = gameOf(*it)) {
      games.push_back(std::move(*game));
    }
  }
  // Directory order is unspecified; add() needs the oldest in front and the highest turn at the
  // back.
  std::sort(games.begin(), games.end(),
            [](const Game& a, const Game& b) { return a.turn < b.turn; });
  return games;
}

bool DailyOutbox::add(const DailyDate& date, std::string_view recording,
                      std::vector<Game>* dropped) {
  std::vector<Game> games = list();
  std::uintmax_t bytes = recording.size();
  for (const Game& game : games) {
    bytes += game.size;
  }
  std::size_t first = 0;
  // The + 1 counts the new game: with 50 waiting, 51 is over MaxGames and one goes. Removed games
  // stay in the vector, so the last turn is still known below.
  while (first < games.size() && (games.size() - first + 1 > MaxGames || bytes > MaxBytes)) {
    remove(games[first]);
    bytes -= games[first].size;
    if (dropped != nullptr) {
      dropped->push_back(games[first]);
    }
    ++first;
  }
  // Nothing is left to drop here: the recording alone is over MaxBytes.
  if (bytes > MaxBytes) {
    return false;
  }
  const std::uint64_t last = games.empty() ? 0 : games.back().turn;
  std::vector<std::string> names;
  if (last < MaxTurn) {
    names.push_back(nameOf(date, last + 1));
  } else {
    // After the last turn the numbers start again below the oldest waiting.
    for (std::uint64_t turn = 1; turn <= MaxGames + 1; ++turn) {
      names.push_back(nameOf(date, turn));
    }
  }
  FileCalls calls;
  return writeNewFile(folder_, recording, names, calls) >= 0;
}

void DailyOutbox::remove(const Game& game) const {
  std::error_code error;
  fs::remove(game.file, error);
}

} // namespace zarn
