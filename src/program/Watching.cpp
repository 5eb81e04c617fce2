#include "program/Watching.h"

#include <utility>

#include "lang/Texts.h"
#include "program/Program.h"
#include "program/RecordingFile.h"

namespace zarn {

namespace {

// While a recording plays, a key or pause waits this long after the game
// stopped (the recording does not know how long the player took), and the
// end stands this long before the player gets the game back.
constexpr int WatchPauseMs = 700;
constexpr int WatchEndMs = 2500;
// Commands a watch runs before the window has a turn: each is a step of the
// rules or less, and a board build counts as the whole batch.
constexpr int WatchBatch = 64;

} // namespace

std::optional<std::string> Watching::startFile(const std::filesystem::path& file) {
  RecordingFault fault;
  const std::optional<std::string> text = readRecordingBytes(file, fault);
  if (!text) {
    const bool russian = program_.switches_.russian;
    return std::string(uiText(Text::MessageWatchUnreadable, russian)) + " " +
           describeFault(fault, russian);
  }
  return start(*text);
}

std::optional<std::string> Watching::start(std::string_view text) {
  Program& p = program_;
  const Settings& settings = p.settings_;
  RecordingFault fault;
  std::optional<Recording> recording = parseRecording(text, fault);
  int largest = 0;
  if (!recording || !checkRecordingBounds(*recording, settings.RealCell, largest, fault)) {
    return std::string(uiText(Text::MessageWatchUnreadable, p.switches_.russian)) + " " +
           describeFault(fault, p.switches_.russian);
  }
  // The field a player would be asked about in the field setup is asked
  // about here; a No leaves everything as it was and needs no message.
  if (largest > 0 && largest != settings.FieldSize &&
      !p.ports_.windows.acceptBoardSize(
          BoardSpec{largest, settings.RealCell, settings.InitialCell, settings.TileFile})) {
    return std::string();
  }
  stopFor();
  // A game under way ends first, its score counting, as a speed command ends
  // it: its recording ends with that command, at the speed it ran at.
  const GameState& s = p.state();
  if (s.underWay()) {
    p.engine_.endGameByCommand();
    RecordedCommand speed;
    speed.command = Command::Speed;
    speed.numbers[0] = p.speed();
    p.recorder_.command(speed);
    p.afterEvent();
  }
  p.recorder_.drop();
  Watch watch;
  watch.recording = std::move(*recording);
  watch.settings = p.settings_;
  watch.fame = p.fame_;
  watch.speed = p.speed();
  watch.playerName = p.playerName_;
  watch_ = std::move(watch);
  p.cues_.holdForCues(false);
  playOn();
  return std::nullopt;
}

bool Watching::stopFor() {
  if (!watch_) {
    return false;
  }
  stop();
  return true;
}

void Watching::stop() {
  if (!watch_) {
    return;
  }
  Program& p = program_;
  Watch watch = std::move(*watch_);
  watch_.reset();
  p.cues_.holdForCues(true);
  p.ports_.clocks.setGameClock(false);
  p.ports_.clocks.setExitClock(false);
  p.settings_ = std::move(watch.settings);
  p.fame_ = std::move(watch.fame);
  p.playerName_ = std::move(watch.playerName);
  p.applySpeed(watch.speed);
  p.markSpeed();
  p.seedOverride_.reset();
  p.engine_.setSeed(p.options_.seed);
  p.buildBoard();
  // The recording's game may end with points on the board: none count here.
  p.state().Score = 0.0;
  p.engine_.newGame();
  p.afterEvent();
}

void Watching::wake() {
  if (!watch_) {
    return;
  }
  if (watch_->ending) {
    stop();
    return;
  }
  if (std::exchange(watch_->resuming, false)) {
    // The turn given to the window is over: on where the watch left off.
  } else {
    watch_->awake = true;
  }
  playOn();
}

void Watching::ticked() {
  if (watch_ && watch_->ticksLeft > 0 && --watch_->ticksLeft == 0) {
    playOn();
  }
}

std::optional<std::string> Watching::takeName() {
  return watch_ ? std::exchange(watch_->name, std::nullopt) : std::nullopt;
}

void Watching::playOn() {
  ClockPort& clocks = program_.ports_.clocks;
  ProgramWindows& windows = program_.ports_.windows;
  // Each pass runs a command or returns, so the recording's length bounds it.
  // The window gets a turn after every board build and every batch of
  // commands, so a key is heard however the recording was made.
  int budget = WatchBatch;
  while (watch_ && !watch_->ending) {
    Watch& w = *watch_;
    const bool running = clocks.gameClock() || clocks.exitClock();
    if (w.ticksLeft > 0) {
      if (running) {
        return; // the clocks bring the ticks
      }
      // Ticks with no clock running do nothing, in the replay too.
      w.ticksLeft = 0;
    }
    if (w.next >= w.recording.commands.size()) {
      w.ending = true;
      windows.wakeAfter(WatchEndMs);
      return;
    }
    const RecordedCommand& command = w.recording.commands[w.next];
    const bool player = command.command == Command::Key || command.command == Command::Pause;
    if (player && !running && !w.awake) {
      windows.wakeAfter(WatchPauseMs);
      return;
    }
    if (budget <= 0) {
      w.resuming = true;
      windows.wakeAfter(0);
      return;
    }
    budget = command.command == Command::Field ? 0 : budget - 1;
    w.awake = false;
    ++w.next;
    runCommand(command, program_, *this);
  }
}

void Watching::key(Steering key) {
  program_.engine_.steer(key);
}

void Watching::ticks(std::int64_t count) {
  watch_->ticksLeft = count;
}

void Watching::pause() {
  program_.engine_.pause();
}

void Watching::newGame() {
  program_.engine_.newGame();
}

void Watching::close() {
  program_.engine_.quit();
}

void Watching::level(int level) {
  program_.engine_.chooseLevel(static_cast<std::int32_t>(level));
}

void Watching::speed(int milliseconds) {
  program_.applySpeed(milliseconds);
  program_.markSpeed();
  program_.engine_.endGameByCommand();
}

void Watching::name(const std::string& name) {
  watch_->name = name;
}

} // namespace zarn
