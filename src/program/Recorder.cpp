/*
 * Turns a running game into recording text: begin writes the first line and the starting state,
 * the events of play add lines, and finish hands the text over, closed with an end line unless it
 * was cut short. Ticks gather in pending_ and are written as one count when another line has to
 * follow them. Notes made during a tick wait in notes_ so that they land ahead of it. Once
 * cutShort_ is set, writing() is false and later events are dropped until the next begin.
 */
#include "program/Recorder.h"

namespace zarn {

namespace {

// Room left for the last lines when a long game reaches the bound.
constexpr std::size_t TailRoom = 4096;

// At most five numbers fit; those not given stay 0.
RecordedCommand make(Command command, std::initializer_list<std::int64_t> numbers,
                     std::string text = {}) {
  RecordedCommand out;
  out.command = command;
  std::size_t i = 0;
  for (const std::int64_t n : numbers) {
    out.numbers[i++] = n;
  }
  out.text = std::move(text);
  return out;
}

// A name goes into one line: control characters would break it.
std::string oneLine(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (static_cast<unsigned char>(ch) < 0x20) {
      ch = ' ';
    }
  }
  return out;
}

} // namespace

void Recorder::begin(const GameStart& start, const FameTable& fame) {
  text_ = recordingFirstLine() + "\n";
  active_ = true;
  cutShort_ = false;
  inTick_ = false;
  pending_ = 0;
  ticks_ = 0;
  notes_.clear();
  place_ = 0;
  entry_ = {};
  line(make(Command::Field, {start.fieldSize}));
  line(make(Command::Speed, {start.speed}));
  for (int k = 1; k <= FameTable::Places; ++k) {
    line(make(Command::Fame, {k, fame.place(k).Score}, oneLine(fame.place(k).Name)));
  }
  line(make(Command::Level, {start.level}));
  line(make(Command::Seed, {start.seed}));
  line(make(Command::Round, {start.deathColumn, start.deathRow, start.drugColumn, start.drugRow,
                             start.keyOpen ? 1 : 0}));
}

void Recorder::line(const RecordedCommand& command) {
  if (cutShort_) {
    return;
  }
  // With 4194304 bytes allowed and 4096 held back, no ordinary line is added once the text is past
  // 4190208 bytes. The mark and the end line are appended without this test, so the reserve is
  // their room.
  if (text_.size() + TailRoom > MaxRecordingBytes) {
    cutShort_ = true;
    text_ += "# cut short: the game is longer than a recording can hold\n";
    return;
  }
  text_ += formatRecordedCommand(command);
  text_ += '\n';
}

void Recorder::flushTicks(std::int64_t keep) {
  if (pending_ > keep) {
    line(make(Command::Tick, {pending_ - keep}));
  }
  pending_ = keep;
}

void Recorder::tickStarts() {
  if (!writing()) {
    return;
  }
  inTick_ = true;
  ++pending_;
  ++ticks_;
}

// With pending_ at 5 and a seed noted in the fifth tick, this writes `tick 4`, then the seed, and
// leaves pending_ at 1.
void Recorder::tickDone() {
  inTick_ = false;
  if (!writing() || notes_.empty()) {
    return;
  }
  // The notes belong before this tick: write the ticks before it, the notes,
  // and keep this one counting.
  flushTicks(1);
  for (const RecordedCommand& note : notes_) {
    line(note);
  }
  notes_.clear();
}

void Recorder::note(RecordedCommand command) {
  if (!writing()) {
    return;
  }
  command.text = oneLine(command.text);
  notes_.push_back(std::move(command));
}

void Recorder::command(RecordedCommand command) {
  if (!writing()) {
    return;
  }
  flushTicks(0);
  for (const RecordedCommand& note : notes_) {
    line(note);
  }
  notes_.clear();
  line(command);
}

void Recorder::entered(int place, const FameEntry& entry) {
  place_ = place;
  entry_ = entry;
}

void Recorder::cut(std::string_view reason) {
  if (!writing()) {
    return;
  }
  // A tick in progress is the one the game could not be followed into.
  flushTicks(inTick_ ? 1 : 0);
  // The tick held back is discarded, not written: 5 pending inside a tick leave `tick 4` in the
  // text.
  pending_ = 0;
  notes_.clear();
  cutShort_ = true;
  text_ += "# cut short: ";
  text_ += reason;
  text_ += '\n';
}

std::optional<std::string> Recorder::finish(std::int32_t lastScore, std::int32_t lives,
                                            std::int32_t level) {
  if (!active_) {
    return std::nullopt;
  }
  active_ = false;
  if (ticks_ == 0) {
    return std::nullopt;
  }
  if (!cutShort_) {
    flushTicks(0);
    text_ += formatRecordedCommand(
        make(Command::End, {lastScore, lives, level, place_}, place_ > 0 ? entry_.Name : ""));
    text_ += '\n';
  }
  // begin assigns text_ anew, so the recorder can be used again after this move.
  return std::move(text_);
}

} // namespace zarn
