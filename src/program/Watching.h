#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "fame/FameTable.h"
#include "game/GameLimits.h"
#include "program/CommandRunner.h"
#include "program/Recording.h"
#include "settings/Settings.h"

namespace zarn {

class Program;

// A recording played in the window. While it plays nothing is written to the
// settings file or the hall of fame; the player's settings, table, speed and
// name are kept aside and come back, with a waiting game, when it stops.
// It paces itself: the clocks bring its ticks, and a key or a pause waits a
// moment, as the player once did.
class Watching : private CommandTarget {
public:
  explicit Watching(Program& program) : program_(program) {}

  // The text of a recording: nothing when it plays, else why it cannot (in
  // the player's language; empty when the player declined a field too large
  // for the screen and has been told enough).
  std::optional<std::string> start(std::string_view recording);
  // The same from a file, which must be a regular one of a recording's size.
  std::optional<std::string> startFile(const std::filesystem::path& file);
  void stop();
  // Stops a recording that plays; true when one did.
  bool stopFor();
  bool active() const { return watch_.has_value(); }
  // The front end's answer to ProgramWindows::wakeAfter.
  void wake();
  // After every clock tick the program ran.
  void ticked();
  // The window has been given a turn in the middle of the commands: the
  // clocks play no tick the recording does not have.
  bool holdsTicks() const { return watch_ && watch_->resuming; }
  // The name the recording's last `name` gave, once.
  std::optional<std::string> takeName();

private:
  struct Watch {
    Recording recording;
    std::size_t next = 0;
    std::int64_t ticksLeft = 0;
    bool awake = false;    // a wake has come for the next player command
    bool ending = false;   // the last command has run; the next wake stops
    bool resuming = false; // the window has a turn; the next wake goes on
    std::optional<std::string> name;
    Settings settings;
    FameTable fame;
    int speed = DefaultSpeed;
    std::string playerName;
  };

  void playOn();

  // CommandTarget: the player's commands on the rules themselves.
  void key(Steering key) override;
  void ticks(std::int64_t count) override;
  void pause() override;
  void newGame() override;
  void close() override;
  void level(int level) override;
  void speed(int milliseconds) override;
  void name(const std::string& name) override;
  void end(const RecordedCommand&) override {}

  Program& program_;
  std::optional<Watch> watch_;
};

} // namespace zarn
