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
    : ports_(ports), options_(std::move(options)), cues_(ports.sound),
      engine_(GamePorts{ports.field, ports.panel, *this, cues_, *this, switches_}, Board{},
              options_.seed),
      clockHolds_(ports.clocks), speed_(engine_, ports.clocks, ports.panel, ini_,
                                        [this](const auto& written) { report(written); }),
      fameFlow_({fame_, playerName_, ports.windows, ports.sound, switches_, clockHolds_, recorder_,
                 ini_, options_.settingsFile, [this](const auto& written) { report(written); }}),
      fieldSetup_(settings_, ports.windows, ini_, [this](const auto& written) { report(written); }),
      recording_({recorder_, engine_, switches_, options_.recordingsFolder, options_.seed,
                  [this](const std::string& message) { tell(message); }}),
      daily_(ini_, options_.settingsFile, [this](const auto& written) { report(written); }) {}

void Program::start() {
  // The cue sounds while the rest of the start-up goes on.
  if (switches_.allSounds) {
    ports_.sound.startCue(StartCue);
  }
  findFiles();
  if (!options_.settingsFile) {
    ini_.openInMemory();
  } else if (!ini_.open(*options_.settingsFile)) {
    tell(ini_.openError());
  }
  settings_ = LoadSettings(ini_);
  if (options_.fieldSize) {
    settings_.FieldSize = *options_.fieldSize;
  }
  if (options_.speed) {
    settings_.Speed = *options_.speed;
  }
  switches_.russian = settings_.RusLang;
  ports_.panel.markLanguage(switches_.russian);
  ports_.panel.markSounds(switches_.allSounds, switches_.stepSound);
  applySpeed(settings_.Speed);
  markSpeed();

  // The gate is closed in the cells the settings ask for.
  engine_.setBoard(Board{settings_.FieldSize, settings_.RealCell});
  engine_.prepareStart();
  buildBoard();
  ports_.sound.waitForCue();
  state().Level = 0;
  // The last place decides at every game's end, so the table is read now.
  fame_.load(ini_);
  daily_.load();
  fameFlow_.loaded();
  applyLanguage(switches_.russian);
  recording_.caughtUp();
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

bool Program::buildBoard() {
  const BoardSpec spec{settings_.FieldSize, settings_.RealCell, settings_.InitialCell,
                       settings_.TileFile};
  if (const auto error = boardSizeError(spec.fieldSize, spec.realCell, spec.initialCell)) {
    tell(*error);
    return false;
  }
  // Whatever happens next, the old board is gone: a key must not start a
  // game on a field that shows nothing.
  boardReady_ = false;
  engine_.setBoard(Board{spec.fieldSize, spec.realCell});
  std::string error;
  if (!ports_.board.buildBoard(spec, error)) {
    tell(error);
    return false;
  }
  engine_.prepareBoard();
  boardReady_ = true;
  return true;
}

void Program::gameClockTick() {
  clockTick(&Engine::gameClockTick);
}

void Program::exitClockTick() {
  clockTick(&Engine::exitClockTick);
}

void Program::clockTick(void (Engine::*step)()) {
  // A watch that gave the window a turn in the middle of its commands plays
  // no tick the recording does not have.
  if (watching_.holdsTicks()) {
    return;
  }
  recorder_.tickStarts();
  (engine_.*step)();
  recorder_.tickDone();
  afterEvent();
  watching_.ticked();
}

void Program::keyDown(std::uint16_t key) {
  if (stopWatchingFor() || !boardReady_) {
    return;
  }
  const GameState& s = state();
  const bool paused = s.Paused;
  const bool keyOpen = s.KeyOpen;
  const Direction heading = s.Heading;
  engine_.keyDown(key);
  // A key that changed nothing (a held arrow's repeats) is left out.
  if (s.Paused != paused || s.KeyOpen != keyOpen || s.Heading != heading) {
    recorder_.command(recorded(Command::Key, key));
  }
}

void Program::padStartPressed() {
  // A drug leaves the game marked paused while its clock runs on: the clock,
  // not the mark, tells a running game.
  if (watching() || (state().Paused && !gameClock() && !ports_.clocks.exitClock())) {
    keyDown(VkSpace);
  }
}

void Program::newGame() {
  if (stopWatchingFor()) {
    return;
  }
  engine_.newGame();
  recorder_.command(recorded(Command::New));
  afterEvent();
}

void Program::pause() {
  if (stopWatchingFor()) {
    return;
  }
  engine_.pause();
  recorder_.command(recorded(Command::Pause));
}

void Program::openHallOfFame() {
  stopWatchingFor();
  openFame();
}

void Program::chooseLevel(int level) {
  stopWatchingFor();
  leaveDaily();
  engine_.chooseLevel(level);
  recorder_.command(recorded(Command::Level, std::clamp(level, MinLevel, MaxLevel)));
  afterEvent();
}

// --- Speed -------------------------------------------------------------------

void Program::chooseSpeed(SpeedItem item) {
  stopWatchingFor();
  leaveDaily();
  const int before = speed();
  applySpeedPreset(item);
  afterSpeedCommand(before);
}

void Program::openSpeedDialog() {
  stopWatchingFor();
  leaveDaily();
  const int before = speed();
  runSpeedDialog();
  afterSpeedCommand(before);
}

void Program::afterSpeedCommand(int before) {
  if (recording_.ended()) {
    recorder_.command(recorded(Command::Speed, speed()));
    afterEvent();
  } else if (speed() != before) {
    // A failed write leaves the game running at the new speed.
    recorder_.cut("the speed changed during the game");
  }
}

void Program::applySpeedPreset(SpeedItem item) {
  if (presetSpeed(item) <= 0) {
    runSpeedDialog();
    return;
  }
  // Like any failed handler, this one ends at a failed write.
  if (!speed_.choosePreset(item)) {
    return;
  }
  engine_.endGameByCommand();
}

void Program::runSpeedDialog() {
  setGameClock(false);
  state().Paused = true;
  if (!speed_.chooseInDialog(ports_.windows)) {
    return;
  }
  engine_.endGameByCommand();
}

// --- Switches and language ---------------------------------------------------

void Program::switchAllSounds() {
  stopWatchingFor();
  switches_.allSounds = !switches_.allSounds;
  ports_.panel.markSounds(switches_.allSounds, switches_.stepSound);
}

void Program::switchStepSound() {
  stopWatchingFor();
  switches_.stepSound = !switches_.stepSound;
  ports_.panel.markSounds(switches_.allSounds, switches_.stepSound);
}

void Program::applyLanguage(bool russian) {
  switches_.russian = russian;
  showLevel(state().Level, false);
  ports_.windows.applyLanguage(russian);
}

void Program::chooseLanguage(bool russian) {
  stopWatchingFor();
  ports_.panel.markLanguage(russian);
  applyLanguage(russian);
  report(SaveRusLang(ini_, russian));
}

// --- Windows -----------------------------------------------------------------

void Program::holdGameClock() {
  clockHolds_.hold();
}

void Program::releaseGameClock() {
  clockHolds_.release();
}

void Program::setGameClock(bool on) {
  clockHolds_.set(on);
}

bool Program::gameClock() const {
  return clockHolds_.on();
}

void Program::openHelp() {
  stopWatchingFor();
  ports_.windows.showHelp(switches_.russian ? "ru" : "en");
}

void Program::openAbout() {
  stopWatchingFor();
  holdGameClock();
  ports_.windows.showAbout();
  releaseGameClock();
}

void Program::playScoreAnimation() {
  stopWatchingFor();
  std::string error;
  if (!ports_.sound.openBackground(Cue::BSmex, switches_.allSounds, error)) {
    tell(error);
    return;
  }
  ports_.windows.startAnimation();
}

void Program::quit() {
  if (closing_) {
    return;
  }
  closing_ = true;
  stopWatchingFor();
  engine_.quit();
  recorder_.command(recorded(Command::Close));
  afterEvent();
}

void Program::showDrugMessage(int seconds) {
  ports_.windows.showDrugMessage(std::string(uiText(Text::KeysSwappedWarning, switches_.russian)) +
                                 "    ( " + std::to_string(seconds) + " sec )");
}

void Program::showLevel(int level, bool wordFirst) {
  const std::string number = std::to_string(level);
  const std::string word(levelWord(switches_.russian));
  ports_.panel.setCaption(Label::Level, wordFirst ? word + " " + number : number + " " + word);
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
  if (watching()) {
    if (const std::optional<std::string> name = watching_.takeName()) {
      playerName_ = utf8Left(*name, MaxPlayerName);
    }
    return;
  }
  fameFlow_.askName();
}

void Program::showFame() {
  if (daily_.playing()) {
    openDailyEntry();
    return;
  }
  openFame();
}

int Program::fameMinScore() const {
  return daily_.playing() ? daily_.fame().minScore() : fame_.minScore();
}

std::optional<std::string> Program::fameGame(int place) const {
  if (!options_.recordingsFolder) {
    return std::nullopt;
  }
  const RecordingStore store(*options_.recordingsFolder);
  std::vector<StoredGame> games = store.list();
  // A daily game's `end` line names its place in the day's table, which may
  // look like an entry of this one.
  const std::vector<std::string> daily = daily_.table().games();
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
  if (watching()) {
    // A recording's game takes its place in its own table, unseen.
    if (s.FameEntryPending) {
      fame_.insert(s.LastScore, playerName_);
      s.FameEntryPending = false;
    }
    return;
  }
  fameFlow_.open(s);
}

void Program::fameShown() {
  fameFlow_.shown();
}

void Program::fameClear() {
  fameFlow_.clear();
  // The table a game starts from is part of its recording; once the game
  // has made its entry, it no longer matters.
  // A daily game replays with its day's table, which Clear does not touch.
  if (!fameFlow_.entering() && recorder_.writing() && !daily_.playing()) {
    if (recorder_.ticks() == 0) {
      beginRecording();
    } else {
      recorder_.cut("the hall of fame was cleared during the game");
    }
  }
  fameFlow_.showCleared();
}

// --- Field setup -------------------------------------------------------------

void Program::openFieldSetup() {
  stopWatchingFor();
  leaveDaily();
  holdGameClock();
  if (ports_.windows.showFieldSetup()) {
    buildBoard();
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
  return fieldSetup_.apply(choice, save);
}

bool Program::deleteTileSet(int selectedIndex) {
  return fieldSetup_.deleteTileSet(selectedIndex);
}

std::optional<std::string> Program::addTileSet(std::string_view name, std::string file, int size) {
  return fieldSetup_.addTileSet(name, std::move(file), size);
}

// --- Recording ---------------------------------------------------------------

std::uint32_t Program::clockSeed() {
  if (daily_.playing()) {
    return recording_.roundSeed(daily_.nextSeed());
  }
  return recording_.roundSeed(seedOverride_ ? *seedOverride_ : ports_.clocks.clockSeed());
}

void Program::afterEvent() {
  if (!recording_.takeEnded()) {
    return;
  }
  finishRecording();
  if (daily_.playing()) {
    endDaily();
  }
  beginRecording();
}

void Program::beginRecording() {
  // A daily game ranks in its day's table, so that is the table it replays with.
  recording_.begin(!watching() && boardReady_, speed(), settings_.FieldSize,
                   daily_.playing() ? daily_.fame() : fame_);
}

void Program::finishRecording() {
  recording_.finish(fame_, daily_.table().games());
}

void Program::useRoundSeed(std::uint32_t seed) {
  seedOverride_ = seed;
  engine_.setSeed(std::nullopt);
}

bool Program::useField(int fieldSize) {
  settings_.FieldSize = fieldSize;
  return buildBoard();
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

} // namespace zarn

namespace zarn {

// --- The daily game ----------------------------------------------------------

std::optional<std::string> Program::startDaily(const DailyDate& date) {
  stopWatchingFor();
  // A game under way ends first, its score counting, as a speed command ends it.
  const GameState& s = state();
  if (daily_.playing() || s.underWay()) {
    engine_.endGameByCommand();
    afterEvent();
  }
  daily_.begin(date, {settings_, speed()});
  // Every round asks for its seed, even in a window started with --seed.
  engine_.setSeed(std::nullopt);
  settings_.FieldSize = DailyRules::FieldSize;
  settings_.RealCell = DailyRules::RealCell;
  settings_.InitialCell = DailyRules::InitialCell;
  settings_.TileFile = DailyRules::TileFile;
  applySpeed(DailyRules::Speed);
  markSpeed();
  state().Level = DailyRules::Level;
  ports_.panel.markLevel(DailyRules::Level);
  // The first round is laid out again, now with the day's first seed.
  if (!buildBoard()) {
    daily_.restartRounds();
    endDaily();
    return std::string(uiText(Text::MessageDailyFailed, switches_.russian));
  }
  beginRecording();
  return std::nullopt;
}

void Program::leaveDaily() {
  if (daily_.playing()) {
    engine_.endGameByCommand();
    afterEvent();
  }
}

void Program::openDailyEntry() {
  GameState& s = state();
  holdGameClock();
  fameFlow_.cueEntry(false);
  if (s.FameEntryPending) {
    const int place = daily_.enter(s.LastScore, playerName_);
    recorder_.entered(place, place > 0 ? daily_.fame().place(place) : FameEntry{});
    fameFlow_.cueEntry(place > 0 && switches_.allSounds);
    s.FameEntryPending = false;
  }
  ports_.windows.showDailyTable(daily_.view(daily_.date(), options_.recordingsFolder));
  fameFlow_.cueEntry(false);
  releaseGameClock();
}

void Program::endDaily() {
  if (share_ != nullptr && !recording_.lastSaved().empty()) {
    share_->dailyGameKept(daily_.date(), recording_.lastSavedText());
  }
  DailyFlow::Own own = daily_.end(recording_.lastSaved());
  recording_.forgetSaved();
  settings_ = std::move(own.settings);
  engine_.setSeed(options_.seed);
  applySpeed(own.speed);
  markSpeed();
  buildBoard();
}

void Program::showDailyTable(const DailyDate& today) {
  stopWatchingFor();
  holdGameClock();
  ports_.windows.showDailyTable(daily_.view(today, options_.recordingsFolder));
  releaseGameClock();
}

} // namespace zarn
