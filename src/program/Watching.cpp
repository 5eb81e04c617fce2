#include "program/Watching.h"

#include <utility>

#include "lang/Texts.h"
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
    const bool russian = host_.russian();
    return std::string(uiText(Text::MessageWatchUnreadable, russian)) + " " +
           describeFault(fault, russian);
  }
  return start(*text, file.filename().string());
}

std::optional<std::string> Watching::start(std::string_view text, const std::string& name) {
  const Settings& settings = host_.settings();
  RecordingFault fault;
  std::optional<Recording> recording = parseRecording(text, fault);
  int largest = 0;
  if (!recording || !checkRecordingBounds(*recording, settings.RealCell, largest, fault)) {
    return std::string(uiText(Text::MessageWatchUnreadable, host_.russian())) + " " +
           describeFault(fault, host_.russian());
  }
  // The field a player would be asked about in the field setup is asked
  // about here; a No leaves everything as it was and needs no message.
  if (largest > 0 && largest != settings.FieldSize &&
      !host_.acceptBoardSize(
          BoardSpec{largest, settings.RealCell, settings.InitialCell, settings.TileFile})) {
    return std::string();
  }
  host_.watchBegins(name);
  Watch watch;
  watch.recording = std::move(*recording);
  watch.name = name;
  watch_ = std::move(watch);
  playOn();
  return std::nullopt;
}

const std::string& Watching::name() const {
  static const std::string none;
  return watch_ ? watch_->name : none;
}

void Watching::stop() {
  if (!watch_) {
    return;
  }
  watch_.reset();
  host_.watchEnds();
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
  return watch_ ? std::exchange(watch_->enteredName, std::nullopt) : std::nullopt;
}

void Watching::playOn() {
  // Each pass runs a command or returns, so the recording's length bounds it.
  // The window gets a turn after every board build and every batch of
  // commands, so a key is heard however the recording was made.
  int budget = WatchBatch;
  while (watch_ && !watch_->ending) {
    Watch& w = *watch_;
    const bool running = host_.clocksRunning();
    if (w.ticksLeft > 0) {
      if (running) {
        return; // the clocks bring the ticks
      }
      // Ticks with no clock running do nothing, in the replay too.
      w.ticksLeft = 0;
    }
    if (w.next >= w.recording.commands.size()) {
      w.ending = true;
      host_.wakeAfter(WatchEndMs);
      return;
    }
    const RecordedCommand& command = w.recording.commands[w.next];
    const bool player = command.command == Command::Key || command.command == Command::Pause;
    if (player && !running && !w.awake) {
      host_.wakeAfter(WatchPauseMs);
      return;
    }
    if (budget <= 0) {
      w.resuming = true;
      host_.wakeAfter(0);
      return;
    }
    budget = command.command == Command::Field ? 0 : budget - 1;
    w.awake = false;
    ++w.next;
    runCommand(command, host_.setUp(), *this);
  }
}

} // namespace zarn
