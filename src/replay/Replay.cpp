/*
 * Drives the program from text commands and reports its state as JSON. run() reads and parses a
 * line, and execute() hands the command to runCommand() with this object as its CommandTarget; the
 * target methods pass it on to program_, and stateJson() then collects the result from the engine,
 * the fake shell and the fame table. The cues are emptied before each command, so a state line
 * shows just those of its own command. play() is run() over a text in memory, followed by a look
 * at endMismatch_, which the end command sets.
 */
#include "replay/Replay.h"

#include "program/Recording.h"
#include "program/SpeedPresets.h"
#include "settings/Text.h"

#include <charconv>
#include <chrono>
#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace zarn {

namespace {

// A longer line is read over, not kept.
constexpr std::size_t MaxLineLength = MaxRecordedLine;
// How much of a bad line an error message quotes.
constexpr std::size_t QuotedCharacters = 80;

enum class LineRead { Line, TooLong, End };

// One line without its line break, at most MaxLineLength bytes of it kept.
LineRead readLine(std::istream& in, std::string& line) {
  line.clear();
  // Bytes come straight from the stream buffer, so the stream's own eof and fail flags are not set
  // here; the caller must go by the returned value.
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  bool tooLong = false;
  for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
    any = true;
    if (c == '\n') {
      return tooLong ? LineRead::TooLong : LineRead::Line;
    }
    if (line.size() < MaxLineLength) {
      line += static_cast<char>(c);
    } else {
      // The rest of an overlong line is still consumed, so the next call starts at the next line.
      // A line of exactly MaxLineLength bytes is not too long.
      tooLong = true;
    }
  }
  // A last line without a line break still counts as a line, while text that ends in a line break
  // gives no extra empty one.
  return !any ? LineRead::End : tooLong ? LineRead::TooLong : LineRead::Line;
}

// The whole text must be the number: for "12x" from_chars stops at the x, ptr is not end, and the
// result is false although value may already hold 12. Empty text and numbers that do not fit T
// fail too.
template <typename T> bool parseNumber(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && ptr == end;
}

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char ch : text) {
    // Where char is signed, the bytes of non-ASCII UTF-8 are negative and would pass for control
    // characters below without this cast.
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 0x20) {
      static constexpr char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else {
      out += ch;
    }
  }
  out += '"';
}

// Turns a position in pixels into a column and row: with cells of 9 pixels, x 27 and y 45 give
// [3,5].
std::string cellJson(Position at, std::int32_t realCell) {
  return std::string("[") + std::to_string(at.x / realCell) + "," +
         std::to_string(at.y / realCell) + "]";
}

std::string_view speedItemName(SpeedItem item) {
  switch (item) {
  case SpeedItem::Slow:
    return "Vel1";
  case SpeedItem::Normal:
    return "Vel2";
  case SpeedItem::Fast:
    return "Vel3";
  case SpeedItem::Custom:
    return "VelMore";
  }
  return "VelMore";
}

// to_chars ignores the locale, so the decimal sign is a point everywhere, and it writes the
// shortest text that reads back as the same double: 12.0 becomes 12.
std::string numberJson(double value) {
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, ptr) : std::string("0");
}

} // namespace

std::optional<ReplayOptions> parseReplayOptions(int argc, const char* const argv[],
                                                std::string& error) {
  ReplayOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    // Named first: an unknown last word is not a known option missing its value.
    if (name != "--seed" && name != "--field" && name != "--speed" && name != "--play" &&
        name != "--daily" && name != "--record") {
      error = "unknown option " + std::string(name);
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      error = "missing value after " + std::string(name);
      return std::nullopt;
    }
    // Every known option takes a value, so i steps over it here. The next word is taken as it
    // stands, even if it looks like an option, and a repeated option replaces the earlier one.
    const std::string_view value = argv[++i];
    bool ok = false;
    if (name == "--seed") {
      std::uint32_t seed = 0;
      ok = parseNumber(value, seed);
      options.seed = seed;
    } else if (name == "--field") {
      ok = parseNumber(value, options.field) && options.field >= 1 && options.field <= MaxFieldSize;
    } else if (name == "--daily") {
      options.daily = parseDailyDate(value);
      ok = options.daily.has_value();
    } else if (name == "--play") {
      options.play = std::string(value);
      ok = !value.empty();
    } else if (name == "--record") {
      options.record = std::string(value);
      ok = !value.empty();
    } else {
      ok = parseNumber(value, options.speed) && options.speed >= 1;
    }
    if (!ok && name == "--daily") {
      error = "--daily " + std::string(value) + ": " + dailyDateError(value);
      return std::nullopt;
    }
    if (!ok) {
      error = "bad value for " + std::string(name) + ": " + std::string(value);
      return std::nullopt;
    }
  }
  // Combinations are checked after the loop, so the order of the options on the command line does
  // not matter.
  if (options.daily && options.play) {
    error = "--daily and --play do not go together: a recording brings its own seeds";
    return std::nullopt;
  }
  // A seeded game is no daily game, and only the daily game is recorded.
  if (options.record && (!options.daily || options.seed)) {
    error = "--record needs --daily and no --seed";
    return std::nullopt;
  }
  return options;
}

// shell_ is declared before program_ in the class and must stay so: the program is built on the
// shell's ports, and the shell has to outlive it.
Replay::Replay(const ReplayOptions& options)
    : shell_(options.field, ReplayCell), program_(shell_.programPorts(), [&options] {
        ProgramOptions o;
        o.seed = options.seed;
        o.fieldSize = options.field;
        o.speed = options.speed;
        o.recordingsFolder = options.recordFolder;
        o.makeRules = options.makeRules;
        return o;
      }()) {
  shell_.keepGrid(!options.endOnly);
  stateLines_ = !options.endOnly;
  shell_.clockSource = [] {
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  };
  // The name entry confirms the text of the last `name` command; without one
  // it is closed and the name stays as it was.
  shell_.onNameEntry = [this] { shell_.nameAnswer = std::exchange(nextName_, std::nullopt); };
  shell_.onFame = [this] {
    // Whatever table it entered, the game's place is known by now.
    place_ = program_.recorder().place();
    placeGame_ = program_.engine().gamesEnded();
    program_.fameShown();
  };
  // The hooks and the clock source are in place before this, so anything the program asks for
  // while starting already finds them.
  program_.start();
  if (options.daily) {
    program_.startDaily(*options.daily);
  }
  // Cues from starting up are dropped, so a stateJson() call before the first command shows none
  // of them.
  shell_.cues.clear();
}

// One event ticks at most one clock. The exit clock goes first when both run, and with neither
// running the event does nothing.
void Replay::clockEvent() {
  if (shell_.exitClock()) {
    program_.exitClockTick();
  } else if (shell_.gameClock()) {
    program_.gameClockTick();
  }
}

bool Replay::execute(const std::string& line) {
  std::string error;
  const std::optional<RecordedCommand> command = parseRecordedCommand(line, error);
  // No command and an empty error mean a blank line or a comment, which counts as done.
  return command ? execute(*command) : error.empty();
}

bool Replay::execute(const RecordedCommand& command) {
  // The hall of fame is printed as JSON text, which must be UTF-8.
  if (command.command == Command::Name && !isValidUtf8(command.text)) {
    return false;
  }
  runCommand(command, program_, *this);
  return true;
}

void Replay::endOfInput() {
  if (program_.playingDaily() && !program_.closed()) {
    program_.quit();
  }
}

void Replay::key(Steering key) {
  program_.steer(key);
}

// The clock is chosen anew for each tick, so when the game clock gives way to the exit clock
// halfway, the remaining ticks go to the latter.
void Replay::ticks(std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) {
    clockEvent();
  }
}

void Replay::pause() {
  program_.pause();
}

void Replay::newGame() {
  program_.newGame();
}

void Replay::close() {
  program_.quit();
}

void Replay::level(int level) {
  program_.chooseLevel(level);
}

void Replay::speed(int milliseconds) {
  // A preset for 150, 100 and 50; any other value as the speed dialog's OK.
  const SpeedItem item = speedItemFor(milliseconds);
  if (item == SpeedItem::Custom) {
    // Set before chooseSpeed(), so that askSpeed() finds it. A preset leaves none behind, since an
    // unused answer would wait for a later dialog.
    shell_.speedAnswer = milliseconds;
  }
  program_.chooseSpeed(item);
}

void Replay::name(const std::string& name) {
  // Kept until a name entry opens; a second name command before then replaces the first.
  nextName_ = name;
}

std::string Replay::stateJson() const {
  const Engine& engine = program_.engine();
  const GameState& s = engine.state();
  const std::int32_t rc = engine.board().RealCell;
  // Body has the head at index 0 and the tail at TailIdx, so a TailIdx of 2 means a length of 3.
  const auto at = [&s](std::int32_t i) { return s.Body[static_cast<std::size_t>(i)]; };
  std::string json = "{\"tick\":" + std::to_string(s.TickCount);
  json += ",\"head\":" + cellJson(at(0), rc);
  json += ",\"tail\":" + cellJson(at(s.TailIdx), rc);
  json += ",\"length\":" + std::to_string(s.TailIdx + 1);
  json += ",\"heading\":" + std::to_string(code(s.Heading));
  json += ",\"grow\":" + std::to_string(s.GrowPending);
  json += ",\"score\":" + numberJson(s.Score);
  json += ",\"lives\":" + std::to_string(s.Lives);
  json += ",\"level\":" + std::to_string(s.Level);
  json += ",\"eaten\":" + std::to_string(s.FoodsEaten);
  json += ",\"foods\":[";
  for (std::size_t i = 0; i < s.Foods.size(); ++i) {
    json += i ? "," : "";
    json += cellJson(s.Foods[i], rc);
  }
  json += "],\"gate\":";
  // A negative coordinate means that there is no gate, and null is printed in place of a cell.
  const bool gateOpen = s.ExitX >= 0 && s.ExitY >= 0;
  json += gateOpen ? cellJson({s.ExitX, s.ExitY}, rc) : std::string("null");
  json += std::string(",\"clock1\":") + (shell_.gameClock() ? "true" : "false");
  json += std::string(",\"clock2\":") + (shell_.exitClock() ? "true" : "false");
  json += std::string(",\"paused\":") + (s.Paused ? "true" : "false");
  const auto item = [rc](bool on, Position where) {
    return on ? cellJson(where, rc) : std::string("null");
  };
  json += ",\"death\":" + item(s.DeathOn, s.DeathPos);
  json += ",\"life\":" + item(s.LifeOn, s.LifePos);
  json += ",\"shot\":" + item(s.ShotOn, s.ShotPos);
  json += ",\"drug\":" + item(s.DrugOn, s.DrugPos);
  json += ",\"drugTicks\":" + std::to_string(s.DrugTicks);
  // In the recording language's key codes, as the keys have always been shown.
  json += ",\"keys\":[" + std::to_string(recordedKeyCode(s.KeyForUp)) + "," +
          std::to_string(recordedKeyCode(s.KeyForDown)) + "," +
          std::to_string(recordedKeyCode(s.KeyForLeft)) + "," +
          std::to_string(recordedKeyCode(s.KeyForRight)) + "]";
  json += ",\"walls\":" + std::to_string(engine.wallsUsed());
  json += ",\"speedItem\":\"" + std::string(speedItemName(program_.speedItem())) + "\"";
  json += ",\"fame\":[";
  const FameTable& fame = program_.fame();
  for (std::size_t i = 0; i < fame.places().size(); ++i) {
    json += i ? ",[" : "[";
    appendJsonString(json, fame.places()[i].Name);
    json += ",";
    json += std::to_string(fame.places()[i].Score);
    json += "]";
  }
  json += "]";
  json += ",\"labels\":{";
  static constexpr std::pair<const char*, Label> labels[] = {{"LScore", Label::Score},
                                                             {"LHead", Label::Lives},
                                                             {"LLong", Label::Meals},
                                                             {"LabLon", Label::Length},
                                                             {"Llev", Label::Level}};
  bool first = true;
  for (const auto& [name, label] : labels) {
    json += first ? "\"" : ",\"";
    first = false;
    json += name;
    json += "\":";
    appendJsonString(json, shell_.caption(label));
  }
  json += "},\"cues\":[";
  for (std::size_t i = 0; i < shell_.cues.size(); ++i) {
    if (i) {
      json += ",";
    }
    appendJsonString(json, shell_.cues[i]);
  }
  json += "]}";
  return json;
}

int Replay::run(std::istream& in, std::ostream& out, std::ostream& err) {
  std::string line;
  long long number = 0;
  for (;;) {
    const LineRead read = readLine(in, line);
    if (read == LineRead::End) {
      break;
    }
    // Blank lines and comments are counted too, so an error names the line's real place in the
    // input.
    ++number;
    std::string error;
    const std::optional<RecordedCommand> command = parseRecordedCommand(line, error);
    // This comes before the length test, so an overlong line whose kept part reads as a comment is
    // skipped, not refused.
    if (!command && error.empty()) {
      continue; // a blank line or a comment
    }
    const auto fail = [&](std::string_view why) {
      err << "zarn-replay: line " << number << ": " << why << ' '
          << utf8Quoted(line, QuotedCharacters) << '\n';
      return 2;
    };
    if (read == LineRead::TooLong) {
      return fail("longer than " + std::to_string(MaxLineLength) + " bytes:");
    }
    // Once the window is closed only a recording's end line is read.
    if (program_.closed() && commandWord(line) != "end") {
      // Ends with status 0, even if this line could not be parsed; an overlong one has already
      // failed above.
      break;
    }
    shell_.cues.clear();
    if (!command || !execute(*command)) {
      return fail(commandWord(line) == "name" ? "name is not valid UTF-8:" : "cannot understand");
    }
    if (stateLines_) {
      out << stateJson() << '\n';
    }
    // A live client waits for each answer before it sends the next line.
    if (!playing_) {
      out.flush();
    }
    // As with the window closed, the program is over: nothing after it counts
    // (a live client's next line is not even waited for).
    if (program_.closed() && !playing_) {
      break;
    }
  }
  out.flush();
  return 0;
}

int Replay::play(const std::string& recording, std::ostream& out, std::ostream& err) {
  playing_ = true;
  std::istringstream in(recording);
  const int status = run(in, out, err);
  playing_ = false;
  // A bad command outranks a mismatch: its status 2 is returned unchanged, and 3 is given just
  // when the run itself went through.
  if (status == 0 && !endMismatch_.empty()) {
    err << "zarn-replay: " << endMismatch_ << '\n';
    return 3;
  }
  return status;
}

} // namespace zarn
