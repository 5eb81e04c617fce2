#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "fame/DailyTable.h"
#include "program/CommandRunner.h"
#include "program/Program.h"
#include "replay/FakeShell.h"

namespace zarn {

// The side in pixels of the replay's cells: the window's default ones.
inline constexpr int ReplayCell = 9;

struct ReplayOptions {
  std::optional<std::uint32_t> seed;
  std::int32_t field = 30;
  int speed = DefaultSpeed;
  // A recording file to replay (--play FILE).
  std::optional<std::string> play;
  // The game of this day (--daily YYYY-MM-DD), on the daily rules.
  std::optional<DailyDate> daily;
  // Where the daily game's recording goes (--record FILE, with --daily).
  std::optional<std::string> record;
  // The folder the program records its games into while the replay runs.
  std::optional<std::filesystem::path> recordFolder;
  // For a caller that wants only the game's end (the league's proof): no
  // JSON line a command, and the field's cells not kept.
  bool endOnly = false;
  // Without one the program makes its rules itself.
  RulesMaker makeRules;
};

// Parses the command line of zarn-replay; on error returns nullopt and fills `error`.
std::optional<ReplayOptions> parseReplayOptions(int argc, const char* const argv[],
                                                std::string& error);

// Runs the real program and engine on the fake front end: one command a line from `in`, one
// JSON line a command on `out`, each flushed before the next line is read (a recording, whose
// lines are all there, is written in blocks). Returns the exit status: 0, or 2 after a bad
// command (reported on `err` with its line number).
class Replay : private CommandTarget {
public:
  explicit Replay(const ReplayOptions& options);
  int run(std::istream& in, std::ostream& out, std::ostream& err);
  // Runs a recording as `run` does, and checks its end: 3 (said on `err`)
  // when the replay ends elsewhere than its `end` line says. A game that
  // ended with the window closed still has its `end` line checked.
  int play(const std::string& recording, std::ostream& out, std::ostream& err);
  // The end of the input: a daily game still under way ends as the window's
  // close ends it, so that its recording is complete.
  void endOfInput();
  // Runs one command; false when it is not understood.
  bool execute(const std::string& line);
  std::string stateJson() const;

  Program& program() { return program_; }
  const Engine& engine() const { return program_.engine(); }
  FakeShell& shell() { return shell_; }

  const FameTable& fame() const { return program_.fame(); }

  // After an `end` command: how the replay's end differs from the recorded
  // one; empty when it does not.
  const std::string& endMismatch() const { return endMismatch_; }

private:
  void clockEvent();
  // Runs a command read: false when the replay cannot take it.
  bool execute(const RecordedCommand& command);

  // CommandTarget: the player's commands as the window's menu and clocks
  // would give them.
  void key(Steering key) override;
  void ticks(std::int64_t count) override;
  void pause() override;
  void newGame() override;
  void close() override;
  void level(int level) override;
  void speed(int milliseconds) override;
  void name(const std::string& name) override;
  void end(const RecordedCommand& end) override;

  FakeShell shell_;
  Program program_;
  std::optional<std::string> nextName_;
  std::string endMismatch_;
  // The place the replay's own last game took in its table, and which game
  // that was (by the count of games ended).
  int place_ = 0;
  std::uint32_t placeGame_ = 0;
  bool playing_ = false;
  bool stateLines_ = true;
};

// A fresh private folder for the games a --record run records; nothing with
// `error` saying why.
std::optional<std::filesystem::path> makeRecordFolder(std::string& error);
// Writes the daily game that `folder` received to `file`, atomically, and
// removes the folder; false with `error` saying why (no game was recorded:
// its clock never ticked, or the file could not be written).
bool saveDailyRecording(const std::filesystem::path& folder, const std::string& file,
                        std::string& error);

// Reads a recording for --play: its text, or nothing with `error` saying why.
std::optional<std::string> readRecordingFile(const std::string& path, std::string& error);

} // namespace zarn
