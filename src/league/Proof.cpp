// The league's one door into the game: everything it knows of recordings,
// the daily rules and the replay goes through here.
#include "league/Proof.h"

#include <exception>
#include <ostream>
#include <streambuf>

#include "fame/FameTable.h"
#include "program/DailyRules.h"
#include "program/Recording.h"
#include "program/RecordingFile.h"
#include "replay/Replay.h"
#include "settings/Text.h"

namespace zarn::league {

namespace {

// How far from the asked day a refusal looks to say which day a game is of.
constexpr int DaysLookedAround = 400;
// How many other versions of the daily rules a refusal tells apart.
constexpr std::uint32_t RulesVersionsLookedAt = 16;

// The replay's JSON lines are not wanted here: they go nowhere.
class NullBuffer : public std::streambuf {
protected:
  // Must not return eof, or the stream would set its bad bit and the replay would see its output
  // failing.
  int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
  // Claims all the characters as written, for the same reason.
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

Proof refuse(Verdict verdict, std::string message) {
  Proof proof;
  proof.verdict = verdict;
  proof.message = std::move(message);
  return proof;
}

// The seeds every round of the recording starts with, in order.
std::vector<std::uint32_t> roundSeeds(const Recording& recording) {
  std::vector<std::uint32_t> seeds;
  for (const RecordedCommand& command : recording.commands) {
    if (command.command == Command::Seed) {
      seeds.push_back(static_cast<std::uint32_t>(command.numbers[0]));
    }
  }
  return seeds;
}

// Round k has to carry the seed of its own place k, so swapped or skipped rounds fail too. An
// empty list would match any day; checkRules() has by then made sure of one seed line.
bool seedsOf(const std::vector<std::uint32_t>& seeds, std::int32_t yyyymmdd,
             std::uint32_t version) {
  for (std::size_t k = 0; k < seeds.size(); ++k) {
    if (seeds[k] != dailySeed(yyyymmdd, static_cast<std::uint32_t>(k), version)) {
      return false;
    }
  }
  return true;
}

// A daily game's recording opens as the window writes it: the field, the
// speed, the day's table as the player had it, the level, the first round's
// seed and its layout; then only what a player does in one game.
std::optional<Proof> checkRules(const Recording& recording) {
  const auto& c = recording.commands;
  const auto is = [&c](std::size_t i, Command command) {
    return i < c.size() && c[i].command == command;
  };
  constexpr std::size_t FirstFame = 2;
  // Were Places 10, the table would fill indexes 2 to 11, with the level at 12, the seed at 13,
  // the round at 14 and play from 15 on.
  constexpr std::size_t LevelLine = FirstFame + FameTable::Places;
  const bool opening = is(0, Command::Field) && is(1, Command::Speed) &&
                       is(LevelLine, Command::Level) && is(LevelLine + 1, Command::Seed) &&
                       is(LevelLine + 2, Command::Round);
  bool fame = true;
  for (std::size_t k = 0; k < FameTable::Places; ++k) {
    // Places must be listed as 1, 2, 3 and so on, without gaps. What stands in them is not judged,
    // as it differs from player to player.
    fame = fame && is(FirstFame + k, Command::Fame) &&
           c[FirstFame + k].numbers[0] == static_cast<std::int64_t>(k + 1);
  }
  if (!opening || !fame) {
    return refuse(Verdict::Rules, "the recording does not open as a daily game's does");
  }
  // Safe to index only after the opening check, which has shown that these lines exist.
  if (c[0].numbers[0] != DailyRules::FieldSize || c[1].numbers[0] != DailyRules::Speed ||
      c[LevelLine].numbers[0] != DailyRules::Level) {
    return refuse(Verdict::Rules, "the game is not played on the daily rules (field " +
                                      std::to_string(DailyRules::FieldSize) + ", speed " +
                                      std::to_string(DailyRules::Speed) + ", level " +
                                      std::to_string(DailyRules::Level) + ")");
  }
  // There is no default case: a command in neither group would pass as allowed, so a new one has
  // to be put in one of them.
  for (std::size_t i = LevelLine + 3; i < c.size(); ++i) {
    switch (c[i].command) {
    case Command::Key:
    case Command::Tick:
    case Command::Pause:
    case Command::New:
    case Command::Close:
    case Command::Name:
    case Command::Seed:
    case Command::End:
      break;
    case Command::Level:
    case Command::Speed:
    case Command::Field:
    case Command::Fame:
    case Command::Round:
      return refuse(Verdict::Rules,
                    "line " + std::to_string(i + 2) + " changes the daily rules during the game");
    }
  }
  return std::nullopt;
}

// Nothing returned means the seeds fit. The searches after that only choose which refusal to give;
// none of them can let a game through.
std::optional<Proof> checkSeeds(const Recording& recording, const DailyDate& date) {
  const std::vector<std::uint32_t> seeds = roundSeeds(recording);
  if (seedsOf(seeds, dateNumber(date), DailyRules::Version)) {
    return std::nullopt;
  }
  const std::int64_t day = dayNumber(date);
  for (int away = 1; away <= DaysLookedAround; ++away) {
    // Goes outward, so the nearest matching day is named: from day 100 it tries 99, 101, 98, 102.
    // Day numbers below 0 are passed over.
    for (const std::int64_t other : {day - away, day + away}) {
      const DailyDate otherDate = dateOfDay(other);
      if (other >= 0 && seedsOf(seeds, dateNumber(otherDate), DailyRules::Version)) {
        return refuse(Verdict::OtherDay, "this is the daily game of " + formatDailyDate(otherDate) +
                                             ", not of " + formatDailyDate(date));
      }
    }
  }
  // Tried for the asked day alone. Were Version 1, this would go through 0 and 2 to 17.
  for (std::uint32_t version = 0; version <= DailyRules::Version + RulesVersionsLookedAt;
       ++version) {
    if (version != DailyRules::Version && seedsOf(seeds, dateNumber(date), version)) {
      return refuse(Verdict::OtherRules, "the game is played on version " +
                                             std::to_string(version) +
                                             " of the daily rules; the day's are version " +
                                             std::to_string(DailyRules::Version));
    }
  }
  return refuse(Verdict::Seeds,
                "the rounds are not seeded as the daily game of " + formatDailyDate(date));
}

// The games a replay has ended once it has read a daily game's opening: the
// field, speed and level lines each end the (empty) game before them.
std::uint32_t gamesEndedByOpening(const Recording& recording) {
  // Worked out on the first call and kept for the whole process; later calls do not look at their
  // recording. That holds because checkRules() has passed by then, so openings have the same
  // commands in the same order, with the same field, speed and level. It also makes sure that the
  // indexed lines exist.
  static const std::uint32_t ended = [&recording] {
    Replay replay(ReplayOptions{});
    constexpr std::size_t OpeningLines = 2 + FameTable::Places + 3;
    for (std::size_t i = 0; i < OpeningLines; ++i) {
      replay.execute(formatRecordedCommand(recording.commands[i]));
    }
    return replay.engine().gamesEnded();
  }();
  return ended;
}

} // namespace

std::string_view verdictCode(Verdict verdict) {
  switch (verdict) {
  case Verdict::Proven:
    return "proven";
  case Verdict::NotRecording:
    return "not-a-recording";
  case Verdict::OtherVersion:
    return "other-version";
  case Verdict::TooLarge:
    return "too-large";
  case Verdict::OverLimits:
    return "over-limits";
  case Verdict::Truncated:
    return "truncated";
  case Verdict::Rules:
    return "not-daily-rules";
  case Verdict::OtherRules:
    return "other-rules";
  case Verdict::OtherDay:
    return "other-day";
  case Verdict::Seeds:
    return "seeds";
  case Verdict::Score:
    return "not-proven";
  case Verdict::Name:
    return "name";
  }
  // Reached only by a value that is none of the enumerators.
  return "not-a-recording";
}

bool isPlayerName(std::string_view name) {
  // The limit is on utf8Length(), not on bytes, and is applied after the text is known to be valid
  // UTF-8.
  if (name.empty() || !isValidUtf8(name) || utf8Length(name) > FameTable::MaxNameLength) {
    return false;
  }
  for (const char ch : name) {
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20: 0xC3,
    // which begins an é, would be -61 and the name refused.
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F) {
      return false;
    }
  }
  return true;
}

// The checks run from cheap to dear, with the replay last, and lean on the ones before:
// checkRules() needs a parsed recording, and checkSeeds() and gamesEndedByOpening() need the
// opening it has checked.
Proof proveDailyGame(std::string_view text, const DailyDate& date) {
  if (text.size() > MaxRecordingBytes) {
    return refuse(Verdict::TooLarge,
                  "a recording has at most " + std::to_string(MaxRecordingBytes) + " bytes");
  }
  RecordingFault fault;
  const std::optional<Recording> recording = parseRecording(text, fault);
  if (!recording) {
    return refuse(fault.kind == RecordingFault::Kind::OtherVersion ? Verdict::OtherVersion
                                                                   : Verdict::NotRecording,
                  describeFault(fault, false));
  }
  int largest = 0;
  if (!checkRecordingBounds(*recording, ReplayCell, largest, fault)) {
    return refuse(Verdict::OverLimits, describeFault(fault, false));
  }
  // The empty test has to come before back().
  if (recording->cutShort || recording->commands.empty() ||
      recording->commands.back().command != Command::End) {
    return refuse(Verdict::Truncated, "the recording does not end with its game's end line");
  }
  if (auto refused = checkRules(*recording)) {
    return *refused;
  }
  if (auto refused = checkSeeds(*recording, date)) {
    return *refused;
  }
  const RecordedCommand& end = recording->commands.back();
  // A zero here means the game took no place in the table, so no name was entered.
  if (end.numbers[3] == 0) {
    return refuse(Verdict::Name, "the game entered no table, so its end line names no player");
  }
  if (!isPlayerName(end.text)) {
    return refuse(Verdict::Name, "the end line's name is not one the name entry gives");
  }

  NullBuffer nothing;
  std::ostream out(&nothing);
  std::ostream err(&nothing);
  try {
    Replay replay(ReplayOptions{});
    const int status = replay.play(std::string(text), out, err);
    if (status == 2) {
      return refuse(Verdict::NotRecording, "the replay cannot take one of its lines");
    }
    // Stands before the status test, so a recording with a second game is refused for that and not
    // as a score mismatch. If the opening ends 3 games, the count has to be exactly 4: 3 means the
    // game did not finish, 5 that another followed.
    if (replay.engine().gamesEnded() != gamesEndedByOpening(*recording) + 1) {
      return refuse(Verdict::Truncated, "the recording does not hold exactly one whole game");
    }
    if (status != 0) {
      // With 2 handled above, what is left is a replay whose outcome differs from the end line.
      return refuse(Verdict::Score, replay.endMismatch());
    }
  } catch (const std::exception& e) {
    // An exception from the replay becomes a refusal of this recording and does not reach the
    // caller.
    return refuse(Verdict::NotRecording, std::string("the replay failed: ") + e.what());
  }
  Proof proof;
  proof.verdict = Verdict::Proven;
  // Score and name are taken from the end line, which may be done only now that the replay has
  // finished with status 0.
  proof.score = static_cast<std::int32_t>(end.numbers[0]);
  proof.name = end.text;
  return proof;
}

} // namespace zarn::league
