/*
 * Keeps daily score tables in a ring of slots and moves them to and from the settings file. A date
 * becomes a day number, and that number modulo Days picks the slot, so the day stored there must
 * be compared with the date asked for before it is used. Scores are ranked by a FameTable built
 * from the day, and the recordings are then shifted to match. Saving merges a single slot with
 * what the file holds at that moment.
 */
#include "fame/DailyTable.h"

#include <algorithm>
#include <charconv>

#include "fame/MergedWrite.h"
#include "settings/Text.h"

namespace zarn {
namespace {

constexpr const char* Section = "daily";
constexpr int FirstYear = 1970;
constexpr int LastYear = 9999;

bool leapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
  constexpr std::array<int, 12> Days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the array, so callers must have checked that it is 1 to 12.
  return month == 2 && leapYear(year) ? 29 : Days[static_cast<std::size_t>(month - 1)];
}

bool digits(std::string_view text, int& value) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts a leading minus and stops at the first character it cannot use. The pointer
  // test refuses such a rest, and the digit test refuses "-5".
  return ec == std::errc{} && ptr == text.data() + text.size() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t slotOf(const DailyDate& date) {
  const std::int64_t days = dayNumber(date);
  // The remainder of a negative day number is negative in C++, so Days is added before the second
  // modulo: -1 gives 29. Day number 30, 1970-01-31, shares slot 0 with 1970-01-01.
  return static_cast<std::size_t>(((days % DailyTable::Days) + DailyTable::Days) %
                                  DailyTable::Days);
}

std::string key(std::string_view name, std::size_t slot, int place = 0) {
  // Slots count from 0 but keys from 1: slot 0 with place 2 gives "Score1_2", and place 0 leaves
  // the suffix off, as in "Day1".
  std::string out = std::string(name) + std::to_string(slot + 1);
  if (place > 0) {
    out += "_" + std::to_string(place);
  }
  return out;
}

// Only a plain file name of the recordings folder may stand in the table.
std::string gameName(std::string name) {
  const bool plain =
      !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
  return plain ? name : std::string();
}

} // namespace

std::optional<DailyDate> parseDailyDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  DailyDate date;
  if (!digits(text.substr(0, 4), date.year) || !digits(text.substr(5, 2), date.month) ||
      !digits(text.substr(8, 2), date.day)) {
    return std::nullopt;
  }
  // The month is tested before daysInMonth() is called, because || stops at the first true part.
  if (date.year < FirstYear || date.year > LastYear || date.month < 1 || date.month > 12 ||
      date.day < 1 || date.day > daysInMonth(date.year, date.month)) {
    return std::nullopt;
  }
  return date;
}

// Makes the same tests as parseDailyDate(), split up so that each has its own text; the two must
// change together. A day that exists gives an empty string.
std::string dailyDateError(std::string_view text) {
  DailyDate date;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      !digits(text.substr(0, 4), date.year) || !digits(text.substr(5, 2), date.month) ||
      !digits(text.substr(8, 2), date.day)) {
    return "not a day of the form YYYY-MM-DD";
  }
  if (date.year < FirstYear || date.year > LastYear) {
    return "the year must be " + std::to_string(FirstYear) + " to " + std::to_string(LastYear);
  }
  if (date.month < 1 || date.month > 12) {
    return "there is no month " + std::to_string(date.month);
  }
  const int days = daysInMonth(date.year, date.month);
  if (date.day < 1 || date.day > days) {
    return "that day does not exist: " + std::string(text.substr(0, 7)) + " has " +
           std::to_string(days) + " days";
  }
  return {};
}

std::string formatDailyDate(const DailyDate& date) {
  std::string text = std::to_string(dateNumber(date));
  // The later dash goes in first, so that position 4 is still right for the other: 20261224,
  // 202612-24, 2026-12-24. This relies on a year of four digits.
  text.insert(6, 1, '-');
  text.insert(4, 1, '-');
  return text;
}

std::int32_t dateNumber(const DailyDate& date) {
  return date.year * 10000 + date.month * 100 + date.day;
}

// The civil-calendar conversions of the proleptic Gregorian calendar, in
// eras of 400 years.
std::int64_t dayNumber(const DailyDate& date) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last, where it shifts no other month.
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t m = date.month;
  // The days before a month counted from March: April gives (153 * 1 + 2) / 5 = 31, May (153 * 2 +
  // 2) / 5 = 61.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and 719468 moves the zero to 1970-01-01: that day has era 4 and doe
  // 135080, and 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

DailyDate dateOfDay(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The leap days are taken out before dividing by 365. On an era's last day, 146096, this gives
  // 145999 / 365 = 399, where a plain division would give 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

DailyDate dateOfSeconds(std::int64_t seconds) {
  constexpr std::int64_t Day = 86400;
  // Rounds down before 1970 too, where plain division would round towards zero: second -1 belongs
  // to day -1, and so does -86400.
  const std::int64_t days = seconds >= 0 ? seconds / Day : -((-seconds + Day - 1) / Day);
  return dateOfDay(days);
}

void DailyTable::load(const IniFile& ini) {
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    loadSlot(ini, k);
  }
}

void DailyTable::loadSlot(const IniFile& ini, std::size_t k) {
  // Emptied first, so each early return below leaves the slot empty rather than holding its former
  // day.
  slots_[k].reset();
  const int number = ini.readInteger(Section, key("Day", k), 0);
  std::string text = std::to_string(number);
  // A missing key reads as 0 and ends here; eight characters also keep the substr() calls below in
  // range.
  if (text.size() != 8) {
    return;
  }
  const auto date =
      parseDailyDate(text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2));
  // A slot holds only a day of its own number: anything else was edited in.
  if (!date || slotOf(*date) != k) {
    return;
  }
  DailyDay day;
  day.date = *date;
  for (int place = 1; place <= FameTable::Places; ++place) {
    DailyPlace& p = day.places[static_cast<std::size_t>(place - 1)];
    p.entry.Score = ini.readInteger(Section, key("Score", k, place), 0);
    p.entry.Name =
        utf8Left(ini.readString(Section, key("Name", k, place), ""), FameTable::MaxNameLength);
    p.game = gameName(ini.readString(Section, key("Game", k, place), ""));
  }
  slots_[k] = std::move(day);
}

IniFile::Batch DailyTable::dayBatch(const DailyDay& day) {
  const std::size_t k = slotOf(day.date);
  IniFile::Batch batch;
  batch.writeInteger(Section, key("Day", k), dateNumber(day.date));
  // All places are written, even those not taken, so nothing of the day that had these keys before
  // remains.
  for (int place = 1; place <= FameTable::Places; ++place) {
    const DailyPlace& p = day.places[static_cast<std::size_t>(place - 1)];
    batch.writeInteger(Section, key("Score", k, place), p.entry.Score);
    batch.writeString(Section, key("Name", k, place), p.entry.Name);
    batch.writeString(Section, key("Game", k, place), p.game);
  }
  return batch;
}

IniFile::WriteResult DailyTable::saveDay(IniFile& ini, const DailyDate& date) const {
  const DailyDay* day = find(date);
  if (day == nullptr) {
    return {};
  }
  return ini.write(dayBatch(*day));
}

IniFile::WriteResult DailyTable::saveDayOver(IniFile& ini, const DailyDate& date,
                                             const DailyTable& base,
                                             std::vector<DailyPlace> entries) {
  if (find(date) == nullptr) {
    return {};
  }
  const std::size_t k = slotOf(date);
  // The slot as the settings file gives it back once written: a name loses
  // the blanks around it.
  const auto stored = [k](const DailyTable& table) {
    // A round trip through an in-memory file puts both sides of the later comparison into the same
    // form. Without it, a name that changes in storage would make an untouched slot look like
    // another window's write.
    IniFile scratch;
    scratch.openInMemory();
    if (table.slots_[k]) {
      scratch.write(table.dayBatch(*table.slots_[k]));
    }
    DailyTable back;
    back.loadSlot(scratch, k);
    return back.slots_[k];
  };
  auto [result, written] = writeMerged(
      ini, *this,
      [k](const IniFile& current) {
        DailyTable onDisk;
        onDisk.loadSlot(current, k);
        return onDisk;
      },
      [before = stored(base), stored](const DailyTable& onDisk) {
        return stored(onDisk) == before;
      },
      [date, entries = std::move(entries)](DailyTable& onDisk) {
        // An entry that no longer makes the table gets place 0, which setGame() ignores. Each game
        // is set right after its insertion, so that later insertions move it along with its entry.
        for (const DailyPlace& entry : entries) {
          const int place = onDisk.insert(date, entry.entry.Score, entry.entry.Name);
          onDisk.setGame(date, place, entry.game);
        }
      },
      [date](const DailyTable& table) {
        const DailyDay* day = table.find(date);
        return day != nullptr ? table.dayBatch(*day) : IniFile::Batch{};
      });
  // Only the day's slot was read and written.
  slots_[k] = written.slots_[k];
  return result;
}

DailyDay* DailyTable::find(const DailyDate& date) {
  std::optional<DailyDay>& day = slots_[slotOf(date)];
  return day && day->date == date ? &*day : nullptr;
}

const DailyDay* DailyTable::find(const DailyDate& date) const {
  const std::optional<DailyDay>& day = slots_[slotOf(date)];
  return day && day->date == date ? &*day : nullptr;
}

DailyDay& DailyTable::slot(const DailyDate& date) {
  if (DailyDay* day = find(date)) {
    return *day;
  }
  // The day that stood in this slot is at least Days days old.
  std::optional<DailyDay>& day = slots_[slotOf(date)];
  // Whatever other day was here is replaced whole, so none of its scores or recordings pass to the
  // new date.
  day = DailyDay{};
  day->date = date;
  return *day;
}

FameTable DailyTable::fameOf(const DailyDate& date) const {
  FameTable table;
  table.clear();
  if (const DailyDay* day = find(date)) {
    for (int place = 1; place <= FameTable::Places; ++place) {
      table.set(place, day->places[static_cast<std::size_t>(place - 1)].entry);
    }
  }
  return table;
}

int DailyTable::insert(const DailyDate& date, std::int32_t score, std::string_view name) {
  DailyDay& day = slot(date);
  // The ranking is done on a copy, which knows nothing of recordings; only the place it returns is
  // used to move the day's own entries.
  FameTable table = fameOf(date);
  const int place = table.insert(score, name);
  if (place == 0) {
    return 0;
  }
  // The games move down with their entries; the old last one drops out.
  for (std::size_t j = day.places.size() - 1; j >= static_cast<std::size_t>(place); --j) {
    day.places[j] = day.places[j - 1];
  }
  // The entry is taken back from the table as it was stored there, and its recording stays empty
  // until setGame() names one.
  day.places[static_cast<std::size_t>(place - 1)] = {table.place(place), {}};
  return place;
}

void DailyTable::setGame(const DailyDate& date, int place, std::string game) {
  DailyDay* day = find(date);
  if (day != nullptr && place >= 1 && place <= FameTable::Places) {
    day->places[static_cast<std::size_t>(place - 1)].game = gameName(std::move(game));
  }
}

std::vector<DailyDay> DailyTable::recent(const DailyDate& today) const {
  std::vector<DailyDay> out;
  const std::int64_t last = dayNumber(today);
  // Covers today and the 29 days before it, each with a slot of its own. find() compares the full
  // date, so an older day still in a slot is not listed.
  for (std::int64_t days = last; days > last - Days; --days) {
    const DailyDay* day = find(dateOfDay(days));
    if (day != nullptr && std::any_of(day->places.begin(), day->places.end(),
                                      [](const DailyPlace& p) { return p.entry.Score > 0; })) {
      out.push_back(*day);
    }
  }
  return out;
}

// Goes through the slots without regard to age, so recordings of days too old for recent() are
// included; the order is by slot, and a name used twice appears twice.
std::vector<std::string> DailyTable::games() const {
  std::vector<std::string> out;
  for (const std::optional<DailyDay>& day : slots_) {
    if (day) {
      for (const DailyPlace& p : day->places) {
        if (!p.game.empty()) {
          out.push_back(p.game);
        }
      }
    }
  }
  return out;
}

} // namespace zarn
