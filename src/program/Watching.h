#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ports/BoardPort.h"
#include "program/CommandRunner.h"
#include "program/Recording.h"
#include "settings/Settings.h"

namespace zarn {

// What a watch needs of the program it plays in.
class WatchHost {
public:
  virtual ~WatchHost() = default;
  virtual bool russian() const = 0;
  // The settings in force, whose field and cells a recording plays on.
  virtual const Settings& settings() const = 0;
  // The player's answer when the recording's field would not fit the screen.
  virtual bool acceptBoardSize(const BoardSpec& spec) = 0;
  // The watch takes the window: a game under way ends and the player's own
  // game is set aside, nothing of it recorded or stored meanwhile.
  virtual void watchBegins(const std::string& file) = 0;
  // The watch is over: the player's own game comes back, waiting.
  virtual void watchEnds() = 0;
  virtual bool clocksRunning() const = 0;
  // A call of Watching::wake this many milliseconds from now.
  virtual void wakeAfter(int milliseconds) = 0;
  // The recording's commands, on the rules themselves: nothing recorded.
  virtual GameSetUp& setUp() = 0;
  virtual void rulesKey(Steering key) = 0;
  virtual void rulesPause() = 0;
  virtual void rulesNewGame() = 0;
  virtual void rulesClose() = 0;
  virtual void rulesLevel(int level) = 0;
  virtual void rulesSpeed(int milliseconds) = 0;
};

// A recording played in the window. It paces itself: the clocks bring its
// ticks, and a key or a pause waits a moment, as the player once did.
class Watching : private CommandTarget {
public:
  explicit Watching(WatchHost& host) : host_(host) {}

  // The text of a recording, and the name it is known by: nothing when it
  // plays, else why it cannot (in the player's language; empty when the
  // player declined a field too large for the screen and has been told
  // enough).
  std::optional<std::string> start(std::string_view recording, const std::string& name = {});
  // The same from a file, which must be a regular one of a recording's size.
  std::optional<std::string> startFile(const std::filesystem::path& file);
  void stop();
  bool active() const { return watch_.has_value(); }
  // The name of the recording that plays (its file's), if one does.
  const std::string& name() const;
  // The front end's answer to WatchHost::wakeAfter.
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
    std::string name;
    std::size_t next = 0;
    std::int64_t ticksLeft = 0;
    bool awake = false;    // a wake has come for the next player command
    bool ending = false;   // the last command has run; the next wake stops
    bool resuming = false; // the window has a turn; the next wake goes on
    std::optional<std::string> enteredName;
  };

  void playOn();

  // CommandTarget: the player's commands on the rules themselves.
  void key(Steering key) override { host_.rulesKey(key); }
  void ticks(std::int64_t count) override { watch_->ticksLeft = count; }
  void pause() override { host_.rulesPause(); }
  void newGame() override { host_.rulesNewGame(); }
  void close() override { host_.rulesClose(); }
  void level(int level) override { host_.rulesLevel(level); }
  void speed(int milliseconds) override { host_.rulesSpeed(milliseconds); }
  void name(const std::string& name) override { watch_->enteredName = name; }
  void end(const RecordedCommand&) override {}

  WatchHost& host_;
  std::optional<Watch> watch_;
};

} // namespace zarn
