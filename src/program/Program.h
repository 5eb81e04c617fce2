#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "fame/FameTable.h"
#include "game/Engine.h"
#include "ports/ClockPort.h"
#include "ports/FieldPort.h"
#include "ports/FolderPort.h"
#include "ports/GameWindows.h"
#include "ports/PanelPort.h"
#include "ports/SoundPort.h"
#include "ports/Switches.h"
#include "program/BoardPort.h"
#include "program/DailyGame.h"
#include "program/FameCommands.h"
#include "program/FieldSetupCommands.h"
#include "program/ProgramWindows.h"
#include "program/Recorder.h"
#include "program/Recording.h"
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

struct ProgramOptions {
  // With a seed, every round start reseeds from it and the round's number.
  std::optional<std::uint32_t> seed;
  // Where Zarn.ini lives. Without one the start finds it in the platform's
  // folders; where those keep no files, the settings live in memory only and
  // every write succeeds there: the replay's way.
  std::optional<std::filesystem::path> settingsFile;
  // Values that win over the settings read (the replay's options).
  std::optional<int> poleSquatre;
  std::optional<int> speed;
  // Where every game is recorded. Without one the start finds it in the
  // platform's folders; where those keep no files, no game is recorded.
  std::optional<std::filesystem::path> recordingsFolder;
};

// The program above the rules: the settings file and record, the hall of
// fame, the speed, the language, the sound switches, the board and its
// limits, the start-up and what every menu command does. A front end shows
// and forwards; every decision is taken here.
class Program : public GameWindows,
                public FameCommands,
                public FieldSetupCommands,
                private ClockPort {
public:
  Program(ProgramPorts ports, ProgramOptions options);

  // Start-up: start the start cue, find the settings file and the
  // recordings folder, read the settings, build the board and prepare the
  // first round, wait for the cue's end, read the hall of fame, apply the
  // language.
  void start();

  // The clocks and the keyboard.
  void Timer1Timer();
  void Timer2Timer();
  void FormKeyDown(std::uint16_t key);
  // A pad's start button: it starts a waiting or paused game as a key does,
  // and does nothing while the game runs.
  void padStartPressed();

  // Menu commands.
  void N9Click();                // new game
  void N10Click();               // pause
  void N2Click();                // hall of fame
  void N101Click(int level);     // a level item
  void VelClick(SpeedItem item); // a speed preset
  void VelMoreClick();           // the speed dialog
  void NsndClick();              // all sounds
  void NsndStepClick();          // the step sound
  void MSetPoleClick();          // field setup
  void Russian1Click(bool russian);
  void N15Click();       // help
  void N6Click();        // about
  void LScoreDblClick(); // the score's animation
  // Closing the main window, by the menu or its frame: the game ends and its
  // score counts. Only the first request does anything.
  void FormClose();
  // The main window has been closed: the program is over.
  bool closed() const { return closing_; }

  // Windows opened from the menu or by the player (help) hold the game
  // clock; it runs on as it was once the last of them closes.
  void holdGameClock();
  void releaseGameClock();

  // BuildBoard: the board of the present settings, or, when they cannot be
  // built, an error and a blank field that no key starts.
  bool BuildBoard();

  // What a recording says beyond the commands above: every round start from
  // now on seeds with `seed`; the field side (the board is built again); a
  // place of the hall of fame; the waiting round laid out again as it is
  // after a game whose Death and drug lay at those cells, with the turn open
  // or used up.
  void useRoundSeed(std::uint32_t seed);
  bool useField(int poleSquatre);
  void setFamePlace(int place, const FameEntry& entry);
  void layRound(int deathColumn, int deathRow, int drugColumn, int drugRow, bool keyOpen);

  // Watching a recording: the text of one (empty when it plays, else why it
  // cannot). While it plays nothing is written to the settings file or the
  // hall of fame; a key, the pause and the new-game command only stop it,
  // any other command stops it and then runs. Either way a waiting game
  // comes back with the player's own settings and table.
  // Refusals are in the player's language; an empty one means the player
  // declined a field too large for the screen and has been told enough.
  std::optional<std::string> startWatching(std::string_view recording);
  // The same from a file, which must be a regular one of a recording's size.
  std::optional<std::string> watchFile(const std::filesystem::path& file);
  void stopWatching();
  bool watching() const { return watch_.has_value(); }
  // The front end's answer to ProgramWindows::wakeAfter.
  void watchWake();

  // The game of the day `date` (UTC, from the front end's clock or a command
  // line): a game under way ends first, then one game is played on the daily
  // rules with every round seeded from the date and its number. When it ends
  // its score enters the day's table and the player's own field and speed
  // come back. An error text when its board cannot be built.
  std::optional<std::string> startDaily(const DailyDate& date);
  bool playingDaily() const { return daily_.has_value(); }
  // The menu's daily table, of the days up to `today`.
  void showDailyTable(const DailyDate& today);
  const DailyTable& dailyTable() const { return dailyTable_; }

  // GameWindows: the windows the rules open.
  void showNameEntry() override;
  void showFame() override;
  int fameMinScore() const override;
  void showDrugMessage(const std::string& text) override;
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

  Engine& engine() { return engine_; }
  const Engine& engine() const { return engine_; }
  GameState& state() { return engine_.state(); }
  const Switches& switches() const { return switches_; }
  const FameTable& fame() const { return fame_; }
  const IniFile& iniFile() const { return ini_; }
  IniFile& iniFile() { return ini_; }
  int speed() const { return speed_; }
  SpeedItem speedItem() const { return speedItem_; }
  const std::string& playerName() const { return playerName_; }
  bool boardReady() const { return boardReady_; }
  // Where games are recorded, as the start found it; none: nowhere.
  const std::optional<std::filesystem::path>& recordingsFolder() const {
    return options_.recordingsFolder;
  }
  bool clockHeld() const { return holds_ > 0; }
  const Recorder& recorder() const { return recorder_; }

private:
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
  void applySpeed(int milliseconds);
  void markSpeed();
  bool writeSpeed();
  void applyLanguage(bool russian);
  void report(const IniFile::WriteResult& written);
  // An error of the program's own, told to the player.
  void tell(const std::string& message);
  void openFame();

  // Recording: after every event a game that ended is written and the next
  // one begun.
  void afterEvent();
  void beginRecording();
  void finishRecording();
  void afterSpeedCommand(int before);
  void velClick(SpeedItem item);
  void velMoreClick();

  // The daily game.
  struct Daily {
    DailyDate date;
    std::uint32_t round = 0;
    int place = 0; // taken in the day's table
    Settings settings;
    int speed = DefaultSpeed;
  };
  void openDailyEntry();
  void endDaily();
  // Ends a daily game under way before a command that changes its rules.
  void leaveDaily();
  std::vector<DailyDay> dailyView(const DailyDate& today) const;

  // Watching.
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
  // Returns true when a recording was playing (and now is not).
  bool stopWatchingFor();
  void playOn();
  void runWatched(const RecordedCommand& command);
  void watchTicked();

  ProgramPorts ports_;
  ProgramOptions options_;
  Switches switches_;
  IniFile ini_;
  Settings settings_;
  FameTable fame_;
  // The hall of fame as this window last read or wrote it, and its changes
  // since, for the next write to make them on the table on disk.
  FameTable fameBase_;
  FameChanges fameChanges_;
  Engine engine_;
  int speed_ = DefaultSpeed;
  SpeedItem speedItem_ = SpeedItem::Vel2;
  std::string playerName_;
  bool entryCuePending_ = false;
  bool boardReady_ = false;
  bool closing_ = false;
  int holds_ = 0;
  bool clockWanted_ = false;
  Recorder recorder_;
  std::uint32_t gamesSeen_ = 0;
  std::uint32_t lastSeed_ = 0;
  // Where the last round start found the Death and the drug.
  Position roundDeath_;
  Position roundDrug_;
  std::optional<std::uint32_t> seedOverride_;
  bool fameEntering_ = false;
  bool recordErrorShown_ = false;
  std::optional<Watch> watch_;
  DailyTable dailyTable_;
  std::optional<Daily> daily_;
  std::string lastSavedGame_;
};

} // namespace zarn
