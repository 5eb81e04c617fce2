#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fame/DailyTable.h"
#include "fame/FameTable.h"
#include "game/Engine.h"
#include "game/Steering.h"
#include "ports/BoardPort.h"
#include "ports/ClockPort.h"
#include "ports/FameCommands.h"
#include "ports/FieldPort.h"
#include "ports/FolderPort.h"
#include "ports/GameWindows.h"
#include "ports/PanelPort.h"
#include "ports/SoundPort.h"
#include "ports/Switches.h"
#include "program/ClockHolds.h"
#include "program/CueRelay.h"
#include "program/DailyFlow.h"
#include "program/DailyShare.h"
#include "program/FameFlow.h"
#include "program/FieldSetupCommands.h"
#include "program/FieldSetupFlow.h"
#include "program/GameRecording.h"
#include "program/ProgramWindows.h"
#include "program/Recorder.h"
#include "program/Recording.h"
#include "program/Session.h"
#include "program/SpeedControl.h"
#include "program/Watching.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace zarn {

// The front end's side of the program: the screen, the clocks, the speakers,
// the windows and the platform's folders. The Qt window is one front end, the
// replay's fake another.
struct ProgramPorts {
  FieldPort& field;
  BoardPort& board;
  PanelPort& panel;
  ClockPort& clocks;
  SoundPort& sound;
  ProgramWindows& windows;
  FolderPort& folders;
};

// Makes the rules a program runs, on the ports it gives them. A caller that
// sets a game up by hand (a test, a benchmark) makes them itself and keeps
// its own hold on them; the program only ever shows them.
using RulesMaker =
    std::function<std::unique_ptr<Engine>(GamePorts, Board, std::optional<std::uint32_t> seed)>;

struct ProgramOptions {
  // With a seed, every round start reseeds from it and the round's number.
  std::optional<std::uint32_t> seed;
  // Where Zarn.ini lives. Without one the start finds it in the platform's
  // folders; where those keep no files, the settings live in memory only and
  // every write succeeds there: the replay's way.
  std::optional<std::filesystem::path> settingsFile;
  // Values that win over the settings read (the replay's options).
  std::optional<int> fieldSize;
  std::optional<int> speed;
  // Where every game is recorded. Without one the start finds it in the
  // platform's folders; where those keep no files, no game is recorded.
  std::optional<std::filesystem::path> recordingsFolder;
  // Without one the program makes its rules itself.
  RulesMaker makeRules;
};

// The program above the rules: what every menu command does, decided here
// and carried out by its parts (the speed, the clock's holds, the hall of
// fame's flow, the field setup, the recording of games, the daily game, the
// watch), besides the settings, the language and sound switches, the board
// and the start-up. A front end shows and forwards; every decision is taken
// here.
//
// It runs one session at a time (see Session): the player's own game, the
// daily game or a watched recording. Another session takes the window by
// one rule, which ends the game under way and sets the player's own game
// aside; leaving it, by whatever command, goes through one exit that ends its
// recording with what ended it and brings the player's own game back.
class Program : public GameWindows,
                public FameCommands,
                public FieldSetupCommands,
                public GameSetUp,
                private ClockPort,
                private WatchHost {
public:
  Program(ProgramPorts ports, ProgramOptions options);
  ~Program() override;
  // Its parts hold on to its state: it stays where it was made.
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The cue of the start-up. A front end may start it before it has built
  // its window; the start then finds it sounding.
  static constexpr Cue StartCue = Cue::Begin;

  // Start-up: start the start cue, find the settings file and the
  // recordings folder, read the settings, build the board and prepare the
  // first round, wait for the cue's end, read the hall of fame, apply the
  // language.
  void start();

  // The clocks and the keyboard.
  void gameClockTick();
  void exitClockTick();
  // A key or a pad control, as the front end's binding table reads it.
  void steer(Steering key);
  // A pad's start button: it starts a waiting or paused game as a key does,
  // and does nothing while the game runs.
  void padStartPressed();
  // A pad went away: a game the player runs waits for them.
  void padUnplugged();

  // Menu commands.
  void newGame();
  void pause();
  void openHallOfFame();
  void chooseLevel(int level);
  void chooseSpeed(SpeedItem item); // a preset
  void openSpeedDialog();
  void switchAllSounds();
  void switchStepSound();
  void openFieldSetup();
  void chooseLanguage(bool russian);
  void openHelp();
  void openAbout();
  void playScoreAnimation(); // a double click on the score
  // Closing the main window, by the menu or its frame: the game ends and its
  // score counts. Only the first request does anything.
  void quit();
  // The main window has been closed: the program is over.
  bool closed() const { return closing_; }

  // Windows opened from the menu or by the player (help) hold the game
  // clock; it runs on as it was once the last of them closes.
  void holdGameClock();
  void releaseGameClock();

  // The board of the present settings, or, when they cannot be built, an
  // error and a blank field that no key starts.
  bool buildBoard();

  // GameSetUp: what a recording says beyond the commands above.
  void useRoundSeed(std::uint32_t seed) override;
  bool useField(int fieldSize) override;
  void setFamePlace(int place, const FameEntry& entry) override;
  void layRound(int deathColumn, int deathRow, int drugColumn, int drugRow, bool keyOpen) override;

  // Watching a recording (see Watching): a key, the pause and the new-game
  // command only stop it, any other command stops it and then runs.
  // `name`: what the title calls it.
  std::optional<std::string> startWatching(std::string_view recording,
                                           const std::string& name = {}) {
    return watching_.start(recording, name);
  }
  std::optional<std::string> watchFile(const std::filesystem::path& file) {
    return watching_.startFile(file);
  }
  void stopWatching() { watching_.stop(); }
  bool watching() const { return watching_.active(); }
  void watchWake() { watching_.wake(); }

  // What the title and the panel say of the session in force ("Watching:
  // game-000012.zarn"); empty for the player's own game.
  std::string sessionCaption() const;

  // The game of the day `date` (UTC, from the front end's clock or a command
  // line): a game under way ends first, then one game is played on the daily
  // rules with every round seeded from the date and its number. When it ends
  // its score enters the day's table and the player's own field and speed
  // come back. An error text when its board cannot be built.
  std::optional<std::string> startDaily(const DailyDate& date);
  bool playingDaily() const { return dailyFlow_.playing(); }
  // The menu's daily table, of the days up to `today`.
  void showDailyTable(const DailyDate& today);
  const DailyTable& dailyTable() const { return dailyFlow_.table(); }
  // Where each kept daily game is also handed (none: nowhere).
  void setDailyShare(DailyShare* share) { share_ = share; }

  // GameWindows: the windows the rules open.
  void showNameEntry() override;
  void showFame() override;
  int fameMinScore() const override;
  void showDrugMessage(int seconds) override;
  void showLevel(int level, bool wordFirst) override;
  void startAnimation() override;
  void showError(const std::string& message) override;

  // FameCommands
  void fameShown() override;
  void fameClear() override;
  std::optional<std::string> fameGame(int place) const override;

  // FieldSetupCommands
  const Settings& settings() const override { return settings_; }
  std::optional<std::string> applyFieldSetup(const FieldSetupChoice& choice, bool save) override;
  bool deleteTileSet(int selectedIndex) override;
  std::optional<std::string> addTileSet(std::string_view name, std::string file, int size) override;

  const Engine& engine() const { return engine_; }
  const GameState& state() const { return engine_.state(); }
  const Switches& switches() const { return switches_; }
  const FameTable& fame() const { return fameFlow_.table(); }
  const IniFile& iniFile() const { return ini_; }
  // A front end's own keys of the settings file (its key bindings), written
  // under the file's lock as every write is; a failure is the caller's to tell.
  IniFile::WriteResult writeSettings(const IniFile::Batch& batch) { return ini_.write(batch); }
  // The same for keys whose values depend on the file as it is then (the
  // shared table's key, which another window may have made first).
  IniFile::WriteResult writeSettings(const IniFile::Edit& edit) { return ini_.write(edit); }
  // How long a write waits for another window's lock.
  void setLockWait(std::chrono::milliseconds wait) { ini_.setLockWait(wait); }
  int speed() const { return speed_.speed(); }
  SpeedItem speedItem() const { return speed_.item(); }
  const std::string& playerName() const { return fameFlow_.playerName(); }
  bool boardReady() const { return boardReady_; }
  // Where games are recorded, as the start found it; none: nowhere.
  const std::optional<std::filesystem::path>& recordingsFolder() const {
    return options_.recordingsFolder;
  }
  bool clockHeld() const { return clockHolds_.held(); }
  const Recorder& recorder() const { return recorder_; }

private:
  class OwnSession;
  class DailySession;
  class WatchSession;

  // What a session other than the player's own takes from it and gives back.
  struct SetAside {
    Settings settings;
    FameTable fame;
    int speed = DefaultSpeed;
    std::string playerName;
  };

  // Before a command of `kind`: the session in force stays, or is left
  // (`why`: what the recording of its game says); true when leaving was all
  // the command does.
  bool before(CommandKind kind, std::string_view why);
  // The one exit of a game: a game under way ends, its score counting, and
  // its recording ends with `why`.
  void cutGame(std::string_view why);
  // Another session takes the window (the one rule): the session in force
  // is left and the game under way ends, both cut short with `why`; the
  // player's own game is set aside.
  void enter(Session& session, std::string_view why);
  // The session is over: the player's own game comes back as it was set aside.
  void bringBack();
  void showSession();

  // WatchHost
  bool russian() const override { return switches_.russian; }
  bool acceptBoardSize(const BoardSpec& spec) override;
  void watchBegins(const std::string& file) override;
  void watchEnds() override;
  bool clocksRunning() const override;
  void wakeAfter(int milliseconds) override { ports_.windows.wakeAfter(milliseconds); }
  GameSetUp& setUp() override { return *this; }
  void rulesKey(Steering key) override { engine_.steer(key); }
  void rulesPause() override { engine_.pause(); }
  void rulesNewGame() override { engine_.newGame(); }
  void rulesClose() override { engine_.quit(); }
  void rulesLevel(int level) override { engine_.chooseLevel(static_cast<std::int32_t>(level)); }
  void rulesSpeed(int milliseconds) override;

  // ClockPort, as the rules see it: the front end's clocks, with the game
  // clock held while a menu window is open.
  void setGameClock(bool on) override;
  bool gameClock() const override;
  void setExitClock(bool on) override { ports_.clocks.setExitClock(on); }
  bool exitClock() const override { return ports_.clocks.exitClock(); }
  void setGameInterval(int milliseconds) override { ports_.clocks.setGameInterval(milliseconds); }
  std::uint32_t clockSeed() override;

  // Either clock's tick, with what the recorder and a playing recording
  // make of it.
  void clockTick(void (Engine::*step)());
  void findFiles();
  void applySpeed(int milliseconds) { speed_.apply(milliseconds); }
  void markSpeed() { speed_.mark(); }
  void applyLanguage(bool russian);
  void report(const IniFile::WriteResult& written);
  // An error of the program's own, told to the player.
  void tell(const std::string& message);
  void openFame();
  // The name entry, noted for the recording; a game's entry into the hall
  // of fame, its place noted for the recording.
  void askName();
  void enterFame();

  // Recording: after every event a game that ended is written and the next
  // one begun.
  void afterEvent();
  void beginRecording();
  void finishRecording();
  void afterSpeedCommand(int before);
  void applySpeedPreset(SpeedItem item);
  void runSpeedDialog();

  // The daily game's entry and table at its end.
  void openDailyEntry();
  // The table a game's end shows, once its recording is kept.
  void tableLater(std::function<void()> show);

  ProgramPorts ports_;
  ProgramOptions options_;
  Switches switches_;
  IniFile ini_;
  Settings settings_;
  // Declared before the engine, which plays through it.
  CueRelay cues_;
  std::unique_ptr<Engine> rules_;
  Engine& engine_;
  bool boardReady_ = false;
  bool closing_ = false;
  Recorder recorder_;
  std::optional<std::uint32_t> seedOverride_;
  // The parts, on the state above.
  ClockHolds clockHolds_;
  SpeedControl speed_;
  FameFlow fameFlow_;
  FieldSetupFlow fieldSetup_;
  GameRecording recording_;
  DailyFlow dailyFlow_;
  DailyShare* share_ = nullptr;
  Watching watching_{*this};
  // The sessions, and the one in force.
  std::unique_ptr<OwnSession> own_;
  std::unique_ptr<DailySession> daily_;
  std::unique_ptr<WatchSession> watch_;
  Session* session_ = nullptr;
  std::optional<SetAside> aside_;
  std::function<void()> pendingTable_;
};

} // namespace zarn
