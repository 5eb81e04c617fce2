#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fame/FameTable.h"
#include "settings/IniFile.h"

namespace zarn {

// A day of the calendar (UTC); the front end or a command line gives it,
// the rules never ask a clock.
struct DailyDate {
  int year = 1970;
  int month = 1;
  int day = 1;
  friend bool operator==(const DailyDate&, const DailyDate&) = default;
};

// "YYYY-MM-DD" of a day that exists, years 1970 to 9999; nothing otherwise.
std::optional<DailyDate> parseDailyDate(std::string_view text);
// Why parseDailyDate() refuses `text`, in words for a command line: a day
// that does not exist, a month or year out of range, or not that form.
std::string dailyDateError(std::string_view text);
std::string formatDailyDate(const DailyDate& date);
// The date as one number: 20261224.
std::int32_t dateNumber(const DailyDate& date);
// Days since 1970-01-01, and back.
std::int64_t dayNumber(const DailyDate& date);
DailyDate dateOfDay(std::int64_t days);
// The UTC day of a moment given in seconds since 1970-01-01 00:00 UTC.
DailyDate dateOfSeconds(std::int64_t seconds);

// One place of a day's table: the entry and the recording of its game (a
// file name in the recordings folder; empty when none was kept).
struct DailyPlace {
  FameEntry entry;
  std::string game;
  friend bool operator==(const DailyPlace&, const DailyPlace&) = default;
};

struct DailyDay {
  DailyDate date;
  std::array<DailyPlace, FameTable::Places> places{};
  friend bool operator==(const DailyDay&, const DailyDay&) = default;
};

// The best eight scores of each of the last Days days, kept in the section
// "daily" of the settings file. Each day has a slot of its own (its day
// number modulo Days), so the section never grows and writing a day touches
// only that day's keys.
//
// Several windows may share one settings file, and a day's write follows
// the hall of fame's rule (FameTable::saveOver): under the file's lock the
// day's slot is read as it stands on disk; if it is the one this window had
// before its entries, the window's day is written as it is, otherwise the
// window's entries are inserted into the day on disk by the insertion rule,
// oldest first, each with its game.
class DailyTable {
public:
  static constexpr int Days = 30;

  void load(const IniFile& ini);
  IniFile::WriteResult saveDay(IniFile& ini, const DailyDate& date) const;
  // Stores the day `date` of this table, which is `base` with `entries` made
  // to that day, into a file that other windows write too, as described
  // above; a write that fails is made again by the file's next write.
  // Afterwards this table's day is the one written, or after a failure the
  // one that would have been.
  IniFile::WriteResult saveDayOver(IniFile& ini, const DailyDate& date, const DailyTable& base,
                                   std::vector<DailyPlace> entries);

  // The day's table as the hall of fame's rules see it: empty names and 0
  // for places not yet taken.
  FameTable fameOf(const DailyDate& date) const;
  // Enters a final score into the day's table by the hall of fame's rule;
  // the place taken (1..8), or 0.
  int insert(const DailyDate& date, std::int32_t score, std::string_view name);
  void setGame(const DailyDate& date, int place, std::string game);

  // The days from `today` back over the last Days days that have an entry,
  // the newest first.
  std::vector<DailyDay> recent(const DailyDate& today) const;
  // Every recording that a place of the table names.
  std::vector<std::string> games() const;

private:
  void loadSlot(const IniFile& ini, std::size_t k);
  static IniFile::Batch dayBatch(const DailyDay& day);
  DailyDay* find(const DailyDate& date);
  const DailyDay* find(const DailyDate& date) const;
  DailyDay& slot(const DailyDate& date);

  // Slot k holds the day whose number modulo Days is k; nullopt when empty.
  std::array<std::optional<DailyDay>, Days> slots_{};
};

} // namespace zarn
