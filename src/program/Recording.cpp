/*
 * Converts between lines of the command language and RecordedCommand values, and reads whole
 * recordings. parseRecordedCommand splits a line into words and handles key, tick and name itself;
 * other commands are checked against the table in shapes(), which formatRecordedCommand also uses,
 * so both directions share one order of numbers. parseRecording walks the text line by line,
 * compares the first line with recordingFirstLine and stops at the first fault. No command
 * together with an empty error means a blank line or a comment, so a caller has to look at the
 * error too.
 */
#include "program/Recording.h"

#include <charconv>
#include <utility>

#include "board/BoardLimits.h"
#include "game/GameLimits.h"
#include "game/GameState.h"
#include "lang/AppInfo.h"
#include "program/RecordingFile.h"

namespace zarn {

namespace {

// The bound of one `tick N`, as the replay has it.
constexpr std::int64_t MaxTicks = 10'000'000;
constexpr std::string_view CutShortMark = "# cut short";

// text is a view into the line given to splitWords, so a Word must not outlive that line's
// characters.
struct Word {
  std::string_view text;
  std::size_t end = 0; // offset just past the word in its line
};

bool isBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r';
}

// `fame 1 50 Bob` gives words ending at 4, 6, 9 and 13. A name is cut from the line itself at such
// an offset, because joining the words again would lose its own blanks.
std::vector<Word> splitWords(std::string_view line) {
  std::vector<Word> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) {
      ++i;
    }
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) {
      ++i;
    }
    if (i > start) {
      out.push_back({line.substr(start, i - start), i});
    }
  }
  return out;
}

// from_chars skips no blanks and takes no plus sign, and ptr must reach the end, so `12x` and `+5`
// are refused. A number outside low to high is refused too, but value has been overwritten by
// then.
bool number(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && ptr == end && value >= low && value <= high;
}

// A name runs from one blank after `after` to the end of the line; only the
// line end's carriage return is dropped, so a name keeps its own blanks.
std::string nameAfter(std::string_view line, std::size_t after) {
  std::string_view rest = after < line.size() ? line.substr(after + 1) : std::string_view{};
  if (!rest.empty() && rest.back() == '\r') {
    rest.remove_suffix(1);
  }
  return std::string(rest);
}

// `name TEXT` trims both ends, as zarn-replay always has.
std::string trimmedName(std::string_view line, std::size_t after) {
  const std::size_t text = line.find_first_not_of(" \t", after);
  std::string name =
      text == std::string_view::npos ? std::string() : std::string(line.substr(text));
  while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) {
    name.pop_back();
  }
  return name;
}

// The form of a command with a fixed count of numbers. ranges must hold no more than five pairs,
// since number i of the line goes to index i of RecordedCommand::numbers.
struct Shape {
  std::string_view word;
  Command command;
  // Lowest and highest value of each number, in order.
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
  bool text = false; // a name follows the numbers
};

// A score as the rules keep it: from 162 ms a step food is worth less than
// nothing, so a game, and a hall of fame read from the settings, can stand
// below zero.
constexpr std::pair<std::int64_t, std::int64_t> Score{-2147483648LL, 2147483647LL};

// Built on the first call and shared afterwards. A command listed here needs no code of its own to
// be parsed or formatted; the order of its ranges is the order of the numbers in the line.
const std::vector<Shape>& shapes() {
  static const std::vector<Shape> all = {
      {"pause", Command::Pause, {}},
      {"new", Command::New, {}},
      {"close", Command::Close, {}},
      {"level", Command::Level, {{MinLevel, MaxLevel}}},
      {"speed", Command::Speed, {{MinDialogSpeed, MaxDialogSpeed}}},
      {"seed", Command::Seed, {{0, 4294967295LL}}},
      {"field", Command::Field, {{1, MaxFieldSize}}},
      {"fame", Command::Fame, {{1, FamePlaces}, Score}, true},
      {"round",
       Command::Round,
       {{0, MaxFieldSize}, {0, MaxFieldSize}, {0, MaxFieldSize}, {0, MaxFieldSize}, {0, 1}}},
      {"end", Command::End, {Score, {0, 1000}, {MinLevel, MaxLevel}, {0, FamePlaces}}, true},
  };
  return all;
}

struct Arrow {
  std::string_view name;
  std::int64_t code;
  Steering steering;
};
constexpr Arrow Arrows[] = {{"up", 38, Steering::Up},
                            {"down", 40, Steering::Down},
                            {"left", 37, Steering::Left},
                            {"right", 39, Steering::Right}};

// What a key that steers nowhere is written as: the space bar's code.
constexpr std::int64_t AnyKeyCode = 32;

} // namespace

// Steering::None matches no arrow and becomes 32, which recordedSteering turns back into None, so
// the four arrows and None survive the trip both ways.
std::int64_t recordedKeyCode(Steering key) {
  for (const Arrow& arrow : Arrows) {
    if (arrow.steering == key) {
      return arrow.code;
    }
  }
  return AnyKeyCode;
}

Steering recordedSteering(std::int64_t code) {
  for (const Arrow& arrow : Arrows) {
    if (arrow.code == code) {
      return arrow.steering;
    }
  }
  return Steering::None;
}

std::string recordingFirstLine() {
  return std::string("# Zarn ") + versionText() + " recording";
}

std::optional<RecordedCommand> parseRecordedCommand(std::string_view line, std::string& error) {
  error.clear();
  const std::vector<Word> w = splitWords(line);
  if (w.empty() || w[0].text.front() == '#') {
    return std::nullopt;
  }
  RecordedCommand out;
  const std::string_view word = w[0].text;
  const auto bad = [&error, line]() -> std::optional<RecordedCommand> {
    error = "cannot understand \"" + std::string(line) + "\"";
    return std::nullopt;
  };
  if (word == "key") {
    out.command = Command::Key;
    if (w.size() != 2) {
      return bad();
    }
    // `key up` and `key 38` both give 38, and formatRecordedCommand writes either as `key up`.
    for (const Arrow& arrow : Arrows) {
      if (w[1].text == arrow.name) {
        out.numbers[0] = arrow.code;
        return out;
      }
    }
    // A key code is unsigned, so not even "-0" is one.
    return w[1].text.front() != '-' && number(w[1].text, 0, 65535, out.numbers[0])
               ? std::optional(out)
               : bad();
  }
  if (word == "tick") {
    out.command = Command::Tick;
    // A bare `tick` stands for one; the number, when there is one, replaces it, and 0 is accepted.
    out.numbers[0] = 1;
    if (w.size() > 2 || (w.size() == 2 && !number(w[1].text, 0, MaxTicks, out.numbers[0]))) {
      return bad();
    }
    return out;
  }
  if (word == "name") {
    out.command = Command::Name;
    out.text = trimmedName(line, w[0].end);
    return out;
  }
  for (const Shape& shape : shapes()) {
    if (word != shape.word) {
      continue;
    }
    out.command = shape.command;
    const std::size_t count = shape.ranges.size();
    // The word and all its numbers must be there. Only a shape with a name may have more words:
    // `level 3 4` is refused here, while `fame 1 50 Ann Lee` passes.
    if (w.size() < count + 1 || (!shape.text && w.size() != count + 1)) {
      return bad();
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (!number(w[i + 1].text, shape.ranges[i].first, shape.ranges[i].second, out.numbers[i])) {
        return bad();
      }
    }
    if (shape.text) {
      out.text = nameAfter(line, w[count].end);
    }
    return out;
  }
  return bad();
}

std::string_view commandWord(std::string_view line) {
  const std::vector<Word> w = splitWords(line);
  return w.empty() ? std::string_view{} : w[0].text;
}

std::string formatRecordedCommand(const RecordedCommand& command) {
  const auto& n = command.numbers;
  switch (command.command) {
  case Command::Key:
    for (const Arrow& arrow : Arrows) {
      if (n[0] == arrow.code) {
        return "key " + std::string(arrow.name);
      }
    }
    return "key " + std::to_string(n[0]);
  case Command::Tick:
    return n[0] == 1 ? "tick" : "tick " + std::to_string(n[0]);
  case Command::Name:
    return command.text.empty() ? "name" : "name " + command.text;
  default:
    break;
  }
  for (const Shape& shape : shapes()) {
    if (shape.command != command.command) {
      continue;
    }
    std::string line(shape.word);
    for (std::size_t i = 0; i < shape.ranges.size(); ++i) {
      line += ' ';
      line += std::to_string(n[i]);
    }
    if (shape.text && !command.text.empty()) {
      line += ' ';
      line += command.text;
    }
    return line;
  }
  // A command without a shape becomes a bare comment mark, which reads back as nothing.
  return "#";
}

std::optional<Recording> parseRecording(std::string_view text, std::string& error) {
  RecordingFault fault;
  std::optional<Recording> recording = parseRecording(text, fault);
  // Kind::None is described by an empty text, so error is empty after a success.
  error = describeFault(fault, false);
  return recording;
}

std::optional<Recording> parseRecording(std::string_view text, RecordingFault& fault) {
  fault = {};
  if (text.size() > MaxRecordingBytes) {
    fault.kind = RecordingFault::Kind::TooLarge;
    return std::nullopt;
  }
  Recording recording;
  std::size_t start = 0;
  std::size_t lineNumber = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(start, end - start);
    // Steps over the line break. A break at the very end of the text leaves start at its size, so
    // no empty last line is counted; without one, start lands past the size and the loop ends as
    // well.
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (lineNumber == 1) {
      const std::string expected = recordingFirstLine();
      if (line == expected) {
        continue;
      }
      constexpr std::string_view Lead = "# Zarn ";
      if (line.starts_with(Lead) && line.ends_with(" recording")) {
        fault.kind = RecordingFault::Kind::OtherVersion;
        // 10 is the length of ` recording`; what is left between the two fixed parts is the
        // version that the message names.
        fault.text = std::string(line.substr(Lead.size(), line.size() - Lead.size() - 10));
      } else {
        fault.kind = RecordingFault::Kind::NotZarn;
      }
      return std::nullopt;
    }
    // The mark is a comment to parseRecordedCommand, so it sets the flag and adds no command.
    if (line.starts_with(CutShortMark)) {
      recording.cutShort = true;
    }
    std::string why;
    // Length is tested only once a line has parsed, so a long line that cannot be read is reported
    // as BadLine. A command of exactly 4096 characters is still accepted.
    if (auto command = parseRecordedCommand(line, why)) {
      // As zarn-replay reads it: a comment may run on, a command may not.
      if (line.size() > MaxRecordedLine) {
        fault.kind = RecordingFault::Kind::LongLine;
        fault.line = lineNumber;
        return std::nullopt;
      }
      recording.commands.push_back(std::move(*command));
    } else if (!why.empty()) {
      fault.kind = RecordingFault::Kind::BadLine;
      fault.line = lineNumber;
      fault.text = std::string(line);
      return std::nullopt;
    }
  }
  // Only a text of zero bytes counts no line; a lone line break counts as one and fails above as
  // NotZarn.
  if (lineNumber == 0) {
    fault.kind = RecordingFault::Kind::Empty;
    return std::nullopt;
  }
  return recording;
}

} // namespace zarn
