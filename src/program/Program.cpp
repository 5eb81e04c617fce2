#include "program/Program.h"

#include <algorithm>
#include <utility>

#include "lang/Texts.h"
#include "program/DailyRules.h"
#include "program/KeptGames.h"
#include "program/RecordingFile.h"
#include "program/RecordingStore.h"
#include "program/SpeedPresets.h"
#include "settings/SettingsLocation.h"
#include "settings/Text.h"

namespace zarn {

namespace {

// Longest name the name entry keeps, in characters (the table keeps fewer).
constexpr std::size_t MaxPlayerName = 25;

// While a recording plays, a key or pause waits this long after the game
// stopped (the recording does not know how long the player took), and the
// end stands this long before the player gets the game back.
constexpr int WatchPauseMs = 700;
constexpr int WatchEndMs = 2500;
// Commands a watch runs before the window has a turn: each is a step of the
// rules or less, and a board build counts as the whole batch.
constexpr int WatchBatch = 64;

// The key a pad's start button stands for: any key starts a waiting game.
constexpr std::uint16_t VkSpace = 32;

RecordedCommand recorded(Command command, std::int64_t number = 0, std::string text = {}) {
  RecordedCommand out;
  out.command = command;
  out.numbers[0] = number;
  out.text = std::move(text);
  return out;
}

} // namespace

Program::Program(ProgramPorts ports, ProgramOptions options)
    : ports_(ports), options_(std::move(options)),
      engine_(GamePorts{ports.field, ports.panel, *this, ports.sound, *this, switches_}, Board{},
              options_.seed) {}

void Program::start() {
  // The cue sounds while the rest of the start-up goes on.
  if (switches_.allSounds) {
    ports_.sound.startCue(Cue::Begin);
  }
  findFiles();
  if (!options_.settingsFile) {
    ini_.openInMemory();
  } else if (!ini_.open(*options_.settingsFile)) {
    tell(ini_.openError());
  }
  settings_ = LoadSettings(ini_);
  if (options_.poleSquatre) {
    settings_.PoleSquatre = *options_.poleSquatre;
  }
  if (options_.speed) {
    settings_.Speed = *options_.speed;
  }
  switches_.russian = settings_.RusLang;
  ports_.panel.markLanguage(switches_.russian);
  ports_.panel.markSounds(switches_.allSounds, switches_.stepSound);
  applySpeed(settings_.Speed);
  markSpeed();

  engine_.PrepareStart();
  BuildBoard();
  ports_.sound.waitForCue();
  state().Level = 0;
  // The last place decides at every game's end, so the table is read now.
  fame_.load(ini_);
  dailyTable_.load(ini_);
  fameBase_ = fame_;
  applyLanguage(switches_.russian);
  gamesSeen_ = engine_.gamesEnded();
  beginRecording();
}

void Program::findFiles() {
  if (!options_.settingsFile) {
    options_.settingsFile = resolveSettingsFile(ports_.folders);
  }
  if (!options_.recordingsFolder) {
    options_.recordingsFolder = zarn::recordingsFolder(ports_.folders);
  }
}

bool Program::BuildBoard() {
  const BoardSpec spec{settings_.PoleSquatre, settings_.RealCell, settings_.InitialCell,
                       settings_.FileCells};
  if (const auto error = boardSizeError(spec.poleSquatre, spec.realCell, spec.initialCell)) {
    tell(*error);
    return false;
  }
  // Whatever happens next, the old board is gone: a key must not start a
  // game on a field that shows nothing.
  boardReady_ = false;
  engine_.setBoard(Board{spec.poleSquatre, spec.realCell});
  std::string error;
  if (!ports_.board.buildBoard(spec, error)) {
    tell(error);
    return false;
  }
  engine_.PrepareBoard();
  boardReady_ = true;
  return true;
}

void Program::Timer1Timer() {
  clockTick(&Engine::Timer1Timer);
}

void Program::Timer2Timer() {
  clockTick(&Engine::Timer2Timer);
}

void Program::clockTick(void (Engine::*step)()) {
  // A watch that gave the window a turn in the middle of its commands plays
  // no tick the recording does not have.
  if (watch_ && watch_->resuming) {
    return;
  }
  recorder_.tickStarts();
  (engine_.*step)();
  recorder_.tickDone();
  afterEvent();
  watchTicked();
}

void Program::FormKeyDown(std::uint16_t key) {
  if (stopWatchingFor() || !boardReady_) {
    return;
  }
  const GameState& s = state();
  const bool paused = s.Paused;
  const bool keyOpen = s.KeyOpen;
  const Direction heading = s.Heading;
  engine_.FormKeyDown(key);
  // A key that changed nothing (a held arrow's repeats) is left out.
  if (s.Paused != paused || s.KeyOpen != keyOpen || s.Heading != heading) {
    recorder_.command(recorded(Command::Key, key));
  }
}

void Program::padStartPressed() {
  if (watching() || (state().Paused && !ports_.clocks.exitClock())) {
    FormKeyDown(VkSpace);
  }
}

void Program::N9Click() {
  if (stopWatchingFor()) {
    return;
  }
  engine_.N9Click();
  recorder_.command(recorded(Command::New));
  afterEvent();
}

void Program::N10Click() {
  if (stopWatchingFor()) {
    return;
  }
  engine_.N10Click();
  recorder_.command(recorded(Command::Pause));
}

void Program::N2Click() {
  stopWatchingFor();
  openFame();
}

void Program::N101Click(int level) {
  stopWatchingFor();
  leaveDaily();
  engine_.N101Click(level);
  recorder_.command(recorded(Command::Level, std::clamp(level, MinLevel, MaxLevel)));
  afterEvent();
}

// --- Speed -------------------------------------------------------------------

void Program::applySpeed(int milliseconds) {
  speed_ = milliseconds;
  engine_.setSpeed(milliseconds);
  ports_.clocks.setGameInterval(milliseconds);
}

void Program::markSpeed() {
  speedItem_ = speedItemFor(speed_);
  ports_.panel.markSpeed(speedItem_);
}

bool Program::writeSpeed() {
  const IniFile::WriteResult written = SaveSpeed(ini_, speed_);
  report(written);
  return written.ok;
}

void Program::VelClick(SpeedItem item) {
  stopWatchingFor();
  leaveDaily();
  const int before = speed_;
  velClick(item);
  afterSpeedCommand(before);
}

void Program::VelMoreClick() {
  stopWatchingFor();
  leaveDaily();
  const int before = speed_;
  velMoreClick();
  afterSpeedCommand(before);
}

void Program::afterSpeedCommand(int before) {
  if (engine_.gamesEnded() != gamesSeen_) {
    recorder_.command(recorded(Command::Speed, speed_));
    afterEvent();
  } else if (speed_ != before) {
    // A failed write leaves the game running at the new speed.
    recorder_.cut("the speed changed during the game");
  }
}

void Program::velClick(SpeedItem item) {
  const int milliseconds = presetSpeed(item);
  if (milliseconds <= 0) {
    velMoreClick();
    return;
  }
  applySpeed(milliseconds);
  markSpeed();
  // Like any failed handler, this one ends at a failed write.
  if (!writeSpeed()) {
    return;
  }
  engine_.endGameByCommand();
}

void Program::velMoreClick() {
  setGameClock(false);
  state().Paused = true;
  if (const std::optional<int> chosen = ports_.windows.askSpeed(speed_)) {
    applySpeed(std::clamp(*chosen, MinDialogSpeed, MaxDialogSpeed));
    if (!writeSpeed()) {
      markSpeed();
      return;
    }
  }
  markSpeed();
  engine_.endGameByCommand();
}

// --- Switches and language ---------------------------------------------------

void Program::NsndClick() {
  stopWatchingFor();
  switches_.allSounds = !switches_.allSounds;
  ports_.panel.markSounds(switches_.allSounds, switches_.stepSound);
}

void Program::NsndStepClick() {
  stopWatchingFor();
  switches_.stepSound = !switches_.stepSound;
  ports_.panel.markSounds(switches_.allSounds, switches_.stepSound);
}

void Program::applyLanguage(bool russian) {
  switches_.russian = russian;
  GameState& s = state();
  s.LevelWord = std::string(levelWord(russian));
  ports_.panel.setCaption(Label::Llev, std::to_string(s.Level) + " " + s.LevelWord);
  ports_.windows.applyLanguage(russian);
}

void Program::Russian1Click(bool russian) {
  stopWatchingFor();
  ports_.panel.markLanguage(russian);
  applyLanguage(russian);
  report(SaveRusLang(ini_, russian));
}

// --- Windows -----------------------------------------------------------------

void Program::holdGameClock() {
  if (holds_++ == 0) {
    clockWanted_ = ports_.clocks.gameClock();
    ports_.clocks.setGameClock(false);
  }
}

void Program::releaseGameClock() {
  if (holds_ > 0 && --holds_ == 0 && clockWanted_) {
    ports_.clocks.setGameClock(true);
  }
}

void Program::setGameClock(bool on) {
  if (holds_ > 0) {
    clockWanted_ = on;
    return;
  }
  ports_.clocks.setGameClock(on);
}

bool Program::gameClock() const {
  return holds_ > 0 ? clockWanted_ : ports_.clocks.gameClock();
}

void Program::N15Click() {
  stopWatchingFor();
  ports_.windows.showHelp(switches_.russian ? "ru" : "en");
}

void Program::N6Click() {
  stopWatchingFor();
  holdGameClock();
  ports_.windows.showAbout();
  releaseGameClock();
}

void Program::LScoreDblClick() {
  stopWatchingFor();
  std::string error;
  if (!ports_.sound.openBackground(Cue::BSmex, switches_.allSounds, error)) {
    tell(error);
    return;
  }
  ports_.windows.startAnimation();
}

void Program::FormClose() {
  if (closing_) {
    return;
  }
  closing_ = true;
  stopWatchingFor();
  engine_.FormClose();
  recorder_.command(recorded(Command::Close));
  afterEvent();
}

void Program::showDrugMessage(const std::string& text) {
  ports_.windows.showDrugMessage(text);
}

void Program::startAnimation() {
  ports_.windows.startAnimation();
}

void Program::showError(const std::string& message) {
  // The rules report a background cue that would not open at the exit and end
  // that tick there; a replay opens every cue, so it cannot follow the game
  // past this point.
  if (recorder_.writing()) {
    recorder_.cut("a sound could not be opened during the game");
  }
  tell(message);
}

void Program::tell(const std::string& message) {
  ports_.windows.showError(message);
}

void Program::report(const IniFile::WriteResult& written) {
  if (!written) {
    tell(written.message);
  }
}

// --- Hall of fame ------------------------------------------------------------

void Program::showNameEntry() {
  if (watch_) {
    if (watch_->name) {
      playerName_ = utf8Left(*std::exchange(watch_->name, std::nullopt), MaxPlayerName);
    }
    return;
  }
  // Closed any other way than by OK, the entry keeps the name it had.
  if (const std::optional<std::string> name = ports_.windows.askName()) {
    playerName_ = utf8Left(*name, MaxPlayerName);
  }
  // Either way the name it leaves is the one a replay must confirm.
  recorder_.note(recorded(Command::Name, 0, playerName_));
}

void Program::showFame() {
  if (daily_) {
    openDailyEntry();
    return;
  }
  openFame();
}

int Program::fameMinScore() const {
  return daily_ ? dailyTable_.fameOf(daily_->date).minScore() : fame_.minScore();
}

std::optional<std::string> Program::fameGame(int place) const {
  if (!options_.recordingsFolder) {
    return std::nullopt;
  }
  const RecordingStore store(*options_.recordingsFolder);
  std::vector<StoredGame> games = store.list();
  // A daily game's `end` line names its place in the day's table, which may
  // look like an entry of this one.
  const std::vector<std::string> daily = dailyTable_.games();
  std::erase_if(games, [&daily](const StoredGame& game) {
    return std::find(daily.begin(), daily.end(), game.fileName) != daily.end();
  });
  const std::optional<std::string> name = gameOfPlace(games, fame_, place);
  if (!name) {
    return std::nullopt;
  }
  return (store.folder() / *name).string();
}

void Program::openFame() {
  GameState& s = state();
  if (watch_) {
    // A recording's game takes its place in its own table, unseen.
    if (s.FameEntryPending) {
      fame_.insert(s.LastScore, playerName_);
      s.FameEntryPending = false;
    }
    return;
  }
  holdGameClock();
  entryCuePending_ = false;
  fameEntering_ = s.FameEntryPending;
  if (s.FameEntryPending) {
    const int place = fame_.insert(s.LastScore, playerName_);
    recorder_.entered(place, place > 0 ? fame_.place(place) : FameEntry{});
    // What did not make this window's table was not entered (no name asked,
    // no fanfare), so it does not enter the file's either.
    if (place > 0) {
      fameChanges_.entries.push_back(fame_.place(place));
    }
    entryCuePending_ = place > 0 && switches_.allSounds;
    s.FameEntryPending = false;
  }
  ports_.windows.showFame(fame_);
  fameEntering_ = false;
  entryCuePending_ = false;
  // Whenever the window closes, the table is stored: this window's changes
  // go into the table on disk, which another window may have changed, and
  // this window takes the result. A failed write keeps the changes for the
  // file's next write. Without a file there is no other window, and the
  // table (a replay's, the recording's) is stored as it is.
  if (options_.settingsFile) {
    report(fame_.saveOver(ini_, fameBase_, std::exchange(fameChanges_, {})));
    fameBase_ = fame_;
  } else {
    report(fame_.save(ini_));
  }
  releaseGameClock();
}

void Program::fameShown() {
  if (entryCuePending_) {
    entryCuePending_ = false;
    ports_.sound.play(Cue::Easy);
  }
}

void Program::fameClear() {
  fame_.clear();
  fameChanges_ = FameChanges{true, {}};
  // The table a game starts from is part of its recording; once the game
  // has made its entry, it no longer matters.
  // A daily game replays with its day's table, which Clear does not touch.
  if (!fameEntering_ && recorder_.writing() && !daily_) {
    if (recorder_.ticks() == 0) {
      beginRecording();
    } else {
      recorder_.cut("the hall of fame was cleared during the game");
    }
  }
  // The cue holds the thread: the empty table shows before it starts.
  ports_.windows.fameChanged();
  if (switches_.allSounds) {
    ports_.sound.play(Cue::BSmex);
  }
}

// --- Field setup -------------------------------------------------------------

void Program::MSetPoleClick() {
  stopWatchingFor();
  leaveDaily();
  holdGameClock();
  if (ports_.windows.showFieldSetup()) {
    BuildBoard();
    // A game not yet begun begins on the new field; one under way goes on in
    // a way no replay can follow.
    if (recorder_.ticks() == 0) {
      beginRecording();
    } else {
      recorder_.cut("the field was set up during the game");
      finishRecording();
    }
  }
  releaseGameClock();
}

std::optional<std::string> Program::applyFieldSetup(const FieldSetupChoice& choice, bool save) {
  if (std::optional<std::string> error = fieldSetupError(settings_, choice)) {
    return error;
  }
  Settings chosen = settings_;
  ApplyFieldSetup(chosen, choice);
  if (!ports_.windows.acceptBoardSize(
          BoardSpec{chosen.PoleSquatre, chosen.RealCell, chosen.InitialCell, chosen.FileCells})) {
    // The player has been told; the dialog stays as it is.
    return std::string();
  }
  ApplyFieldSetup(settings_, choice);
  if (save) {
    // The values are applied whether or not the file takes them.
    report(SaveFieldSetup(ini_, settings_));
  }
  return std::nullopt;
}

bool Program::deleteTileSet(int selectedIndex) {
  return DeleteTileSet(settings_, selectedIndex);
}

std::optional<std::string> Program::addTileSet(std::string_view name, std::string file, int size) {
  return AppendTileSet(settings_, name, std::move(file), size);
}

// --- Recording ---------------------------------------------------------------

std::uint32_t Program::clockSeed() {
  // A round start asks for its seed before it places the first food, which
  // keeps off the cells where the last round's Death and drug lay; the round
  // then clears them, so a recording that begins after it must take them
  // from here.
  const GameState& s = state();
  roundDeath_ = s.DeathPos;
  roundDrug_ = s.DrugPos;
  if (daily_) {
    lastSeed_ = dailySeed(dateNumber(daily_->date), daily_->round++);
  } else {
    lastSeed_ = seedOverride_ ? *seedOverride_ : ports_.clocks.clockSeed();
  }
  recorder_.note(recorded(Command::Seed, lastSeed_));
  return lastSeed_;
}

void Program::afterEvent() {
  if (engine_.gamesEnded() == gamesSeen_) {
    return;
  }
  gamesSeen_ = engine_.gamesEnded();
  finishRecording();
  if (daily_) {
    endDaily();
  }
  beginRecording();
}

void Program::beginRecording() {
  // A seeded game replays from its seed; a recording holds clock seeds only.
  if (!options_.recordingsFolder || options_.seed || watch_ || !boardReady_ ||
      speed_ < MinDialogSpeed || speed_ > MaxDialogSpeed) {
    recorder_.drop();
    return;
  }
  const GameState& s = state();
  const std::int32_t rc = engine_.board().RealCell;
  GameStart start;
  start.poleSquatre = settings_.PoleSquatre;
  start.speed = speed_;
  start.level = s.Level;
  start.seed = lastSeed_;
  start.deathColumn = roundDeath_.x / rc;
  start.deathRow = roundDeath_.y / rc;
  start.drugColumn = roundDrug_.x / rc;
  start.drugRow = roundDrug_.y / rc;
  start.keyOpen = s.KeyOpen;
  // A daily game ranks in its day's table, so that is the table it replays with.
  recorder_.begin(start, daily_ ? dailyTable_.fameOf(daily_->date) : fame_);
}

void Program::finishRecording() {
  lastSavedGame_.clear();
  const GameState& s = state();
  const std::optional<std::string> text = recorder_.finish(s.LastScore, s.Lives, s.Level);
  if (!text || !options_.recordingsFolder) {
    return;
  }
  std::string error;
  if (!RecordingStore(*options_.recordingsFolder)
           .save(*text, fame_, error, dailyTable_.games(), &lastSavedGame_) &&
      !recordErrorShown_) {
    // Once a run: the games go on whether or not they are kept.
    recordErrorShown_ = true;
    tell(std::string(uiText("messages", "recordFailed", switches_.russian)) + "\n" + error);
  }
}

void Program::useRoundSeed(std::uint32_t seed) {
  seedOverride_ = seed;
  engine_.setSeed(std::nullopt);
}

bool Program::useField(int poleSquatre) {
  settings_.PoleSquatre = poleSquatre;
  return BuildBoard();
}

void Program::setFamePlace(int place, const FameEntry& entry) {
  fame_.set(place, entry);
}

void Program::layRound(int deathColumn, int deathRow, int drugColumn, int drugRow, bool keyOpen) {
  GameState& s = state();
  const std::int32_t rc = engine_.board().RealCell;
  s.DeathPos = {deathColumn * rc, deathRow * rc};
  s.DrugPos = {drugColumn * rc, drugRow * rc};
  engine_.freshRound();
  s.KeyOpen = keyOpen;
}

// --- Watching ----------------------------------------------------------------

std::optional<std::string> Program::watchFile(const std::filesystem::path& file) {
  RecordingFault fault;
  const std::optional<std::string> text = readRecordingBytes(file, fault);
  if (!text) {
    return std::string(uiText("messages", "watchUnreadable", switches_.russian)) + " " +
           describeFault(fault, switches_.russian);
  }
  return startWatching(*text);
}

std::optional<std::string> Program::startWatching(std::string_view text) {
  RecordingFault fault;
  std::optional<Recording> recording = parseRecording(text, fault);
  int largest = 0;
  if (!recording || !checkRecordingBounds(*recording, settings_.RealCell, largest, fault)) {
    return std::string(uiText("messages", "watchUnreadable", switches_.russian)) + " " +
           describeFault(fault, switches_.russian);
  }
  // The field a player would be asked about in the field setup is asked
  // about here; a No leaves everything as it was and needs no message.
  if (largest > 0 && largest != settings_.PoleSquatre &&
      !ports_.windows.acceptBoardSize(
          BoardSpec{largest, settings_.RealCell, settings_.InitialCell, settings_.FileCells})) {
    return std::string();
  }
  stopWatchingFor();
  // A game under way ends first, its score counting, as a speed command ends
  // it: its recording ends with that command, at the speed it ran at.
  const GameState& s = state();
  if (s.Score > 0 || s.TickCount > 0 || s.Lives != 3 || s.Level != 0) {
    engine_.endGameByCommand();
    recorder_.command(recorded(Command::Speed, speed_));
    afterEvent();
  }
  recorder_.drop();
  Watch watch;
  watch.recording = std::move(*recording);
  watch.settings = settings_;
  watch.fame = fame_;
  watch.speed = speed_;
  watch.playerName = playerName_;
  watch_ = std::move(watch);
  playOn();
  return std::nullopt;
}

bool Program::stopWatchingFor() {
  if (!watch_) {
    return false;
  }
  stopWatching();
  return true;
}

void Program::stopWatching() {
  if (!watch_) {
    return;
  }
  Watch watch = std::move(*watch_);
  watch_.reset();
  ports_.clocks.setGameClock(false);
  ports_.clocks.setExitClock(false);
  settings_ = std::move(watch.settings);
  fame_ = std::move(watch.fame);
  playerName_ = std::move(watch.playerName);
  applySpeed(watch.speed);
  markSpeed();
  seedOverride_.reset();
  engine_.setSeed(options_.seed);
  BuildBoard();
  // The recording's game may end with points on the board: none count here.
  state().Score = 0.0;
  engine_.N9Click();
  afterEvent();
}

void Program::watchWake() {
  if (!watch_) {
    return;
  }
  if (watch_->ending) {
    stopWatching();
    return;
  }
  if (std::exchange(watch_->resuming, false)) {
    // The turn given to the window is over: on where the watch left off.
  } else {
    watch_->awake = true;
  }
  playOn();
}

void Program::watchTicked() {
  if (watch_ && watch_->ticksLeft > 0 && --watch_->ticksLeft == 0) {
    playOn();
  }
}

void Program::playOn() {
  // Each pass runs a command or returns, so the recording's length bounds it.
  // The window gets a turn after every board build and every batch of
  // commands, so a key is heard however the recording was made.
  int budget = WatchBatch;
  while (watch_ && !watch_->ending) {
    Watch& w = *watch_;
    const bool running = ports_.clocks.gameClock() || ports_.clocks.exitClock();
    if (w.ticksLeft > 0) {
      if (running) {
        return; // the clocks bring the ticks
      }
      // Ticks with no clock running do nothing, in the replay too.
      w.ticksLeft = 0;
    }
    if (w.next >= w.recording.commands.size()) {
      w.ending = true;
      ports_.windows.wakeAfter(WatchEndMs);
      return;
    }
    const RecordedCommand& command = w.recording.commands[w.next];
    const bool player = command.command == Command::Key || command.command == Command::Pause;
    if (player && !running && !w.awake) {
      ports_.windows.wakeAfter(WatchPauseMs);
      return;
    }
    if (budget <= 0) {
      w.resuming = true;
      ports_.windows.wakeAfter(0);
      return;
    }
    budget = command.command == Command::Field ? 0 : budget - 1;
    w.awake = false;
    ++w.next;
    runWatched(command);
  }
}

void Program::runWatched(const RecordedCommand& command) {
  const auto& n = command.numbers;
  switch (command.command) {
  case Command::Key:
    engine_.FormKeyDown(static_cast<std::uint16_t>(n[0]));
    break;
  case Command::Tick:
    watch_->ticksLeft = n[0];
    break;
  case Command::Pause:
    engine_.N10Click();
    break;
  case Command::New:
    engine_.N9Click();
    break;
  case Command::Close:
    engine_.FormClose();
    break;
  case Command::Level:
    engine_.N101Click(static_cast<std::int32_t>(n[0]));
    break;
  case Command::Speed:
    applySpeed(static_cast<int>(n[0]));
    markSpeed();
    engine_.endGameByCommand();
    break;
  case Command::Name:
    watch_->name = command.text;
    break;
  case Command::Seed:
    useRoundSeed(static_cast<std::uint32_t>(n[0]));
    break;
  case Command::Field:
    useField(static_cast<int>(n[0]));
    break;
  case Command::Fame:
    setFamePlace(static_cast<int>(n[0]), {command.text, static_cast<std::int32_t>(n[1])});
    break;
  case Command::Round:
    layRound(static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
             static_cast<int>(n[3]), n[4] != 0);
    break;
  case Command::End:
    break;
  }
}

} // namespace zarn

namespace zarn {

// --- The daily game ----------------------------------------------------------

std::optional<std::string> Program::startDaily(const DailyDate& date) {
  stopWatchingFor();
  // A game under way ends first, its score counting, as a speed command ends it.
  const GameState& s = state();
  if (daily_ || s.Score > 0 || s.TickCount > 0 || s.Lives != 3 || s.Level != 0) {
    engine_.endGameByCommand();
    afterEvent();
  }
  Daily daily;
  daily.date = date;
  daily.settings = settings_;
  daily.speed = speed_;
  daily_ = std::move(daily);
  // Every round asks for its seed, even in a window started with --seed.
  engine_.setSeed(std::nullopt);
  settings_.PoleSquatre = DailyRules::PoleSquatre;
  settings_.RealCell = DailyRules::RealCell;
  settings_.InitialCell = DailyRules::InitialCell;
  settings_.FileCells = DailyRules::FileCells;
  applySpeed(DailyRules::Speed);
  markSpeed();
  state().Level = DailyRules::Level;
  ports_.panel.markLevel(DailyRules::Level);
  // The first round is laid out again, now with the day's first seed.
  if (!BuildBoard()) {
    daily_->round = 0;
    endDaily();
    return std::string(uiText("messages", "dailyFailed", switches_.russian));
  }
  beginRecording();
  return std::nullopt;
}

void Program::leaveDaily() {
  if (daily_) {
    engine_.endGameByCommand();
    afterEvent();
  }
}

void Program::openDailyEntry() {
  GameState& s = state();
  holdGameClock();
  entryCuePending_ = false;
  if (s.FameEntryPending) {
    const int place = dailyTable_.insert(daily_->date, s.LastScore, playerName_);
    daily_->place = place;
    recorder_.entered(place,
                      place > 0 ? dailyTable_.fameOf(daily_->date).place(place) : FameEntry{});
    entryCuePending_ = place > 0 && switches_.allSounds;
    s.FameEntryPending = false;
  }
  ports_.windows.showDailyTable(dailyView(daily_->date));
  entryCuePending_ = false;
  releaseGameClock();
}

void Program::endDaily() {
  Daily daily = std::move(*daily_);
  daily_.reset();
  if (daily.place > 0) {
    if (!lastSavedGame_.empty()) {
      dailyTable_.setGame(daily.date, daily.place, lastSavedGame_);
    }
    report(dailyTable_.saveDay(ini_, daily.date));
  }
  lastSavedGame_.clear();
  settings_ = std::move(daily.settings);
  engine_.setSeed(options_.seed);
  applySpeed(daily.speed);
  markSpeed();
  BuildBoard();
}

void Program::showDailyTable(const DailyDate& today) {
  stopWatchingFor();
  holdGameClock();
  ports_.windows.showDailyTable(dailyView(today));
  releaseGameClock();
}

std::vector<DailyDay> Program::dailyView(const DailyDate& today) const {
  std::vector<DailyDay> days = dailyTable_.recent(today);
  for (DailyDay& day : days) {
    for (DailyPlace& place : day.places) {
      std::error_code ec;
      if (!place.game.empty() && options_.recordingsFolder &&
          std::filesystem::is_regular_file(*options_.recordingsFolder / place.game, ec)) {
        place.game = (*options_.recordingsFolder / place.game).string();
      } else {
        place.game.clear();
      }
    }
  }
  return days;
}

} // namespace zarn
