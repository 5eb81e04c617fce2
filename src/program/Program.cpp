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

RecordedCommand recorded(Command command, std::int64_t number = 0, std::string text = {}) {
  RecordedCommand out;
  out.command = command;
  out.numbers[0] = number;
  out.text = std::move(text);
  return out;
}

// What the recordings say of a game that another way to play replaced.
constexpr std::string_view DailyChosen = "\"Daily game\" was chosen during the game";
constexpr std::string_view WatchChosen = "a recording began to play during the game";

std::unique_ptr<Engine> makeRules(const ProgramOptions& options, GamePorts ports) {
  if (options.makeRules) {
    if (std::unique_ptr<Engine> rules = options.makeRules(ports, Board{}, options.seed)) {
      return rules;
    }
  }
  return std::make_unique<Engine>(ports, Board{}, options.seed);
}

} // namespace

// --- The sessions ------------------------------------------------------------

// The player's own game: the options' rules, the hall of fame, clock seeds.
class Program::OwnSession final : public Session {
public:
  explicit OwnSession(Program& program) : p_(program) {}
  Yield yieldTo(CommandKind) const override { return Yield::Stay; }
  int fameMinScore() const override { return p_.fameFlow_.table().minScore(); }
  void askName() override { p_.askName(); }
  void showTable() override {
    p_.enterFame();
    p_.tableLater([this] { p_.fameFlow_.show(); });
  }
  const FameTable* recordedTable() const override { return &p_.fameFlow_.table(); }
  std::string caption(bool) const override { return {}; }
  bool gameEnded(const std::string&) override { return false; }
  void leave(std::string_view) override {}

private:
  Program& p_;
};

// The game of the day: fixed rules, the day's seeds, the day's table. A
// change of its rules ends it first; its one game ends it.
class Program::DailySession final : public Session {
public:
  explicit DailySession(Program& program) : p_(program) {}
  Yield yieldTo(CommandKind kind) const override {
    return kind == CommandKind::Rules ? Yield::LeaveFirst : Yield::Stay;
  }
  std::optional<std::uint32_t> roundSeed() override { return p_.dailyFlow_.nextSeed(); }
  int fameMinScore() const override { return p_.dailyFlow_.fame().minScore(); }
  void askName() override { p_.askName(); }
  void showTable() override { p_.openDailyEntry(); }
  const FameTable* recordedTable() const override {
    // A daily game ranks in its day's table, so that is the table it replays with.
    table_ = p_.dailyFlow_.fame();
    return &table_;
  }
  std::string caption(bool) const override { return {}; }
  bool gameEnded(const std::string& saved) override {
    if (p_.share_ != nullptr && !saved.empty()) {
      p_.share_->dailyGameKept(p_.dailyFlow_.date(), p_.recording_.lastSavedText());
    }
    p_.dailyFlow_.end(saved);
    // The name the player gave is the player's own.
    if (p_.aside_) {
      p_.aside_->playerName = p_.fameFlow_.playerName();
    }
    return true;
  }
  void leave(std::string_view why) override { p_.cutGame(why); }

private:
  Program& p_;
  mutable FameTable table_;
};

// A recording played: its own rules, seeds, table and names, nothing
// recorded or stored. Any command ends it; the player's own commands do no
// more than that.
class Program::WatchSession final : public Session {
public:
  explicit WatchSession(Program& program) : p_(program) {}
  Yield yieldTo(CommandKind kind) const override {
    return kind == CommandKind::Play ? Yield::LeaveOnly : Yield::LeaveFirst;
  }
  int fameMinScore() const override { return p_.fameFlow_.table().minScore(); }
  void askName() override {
    if (const std::optional<std::string> name = p_.watching_.takeName()) {
      p_.fameFlow_.setName(*name);
    }
  }
  void showTable() override {
    // A recording's game takes its place in its own table, unseen.
    GameState& s = p_.engine_.state();
    if (s.FameEntryPending) {
      p_.fameFlow_.enterUnseen(s.LastScore);
      s.FameEntryPending = false;
    }
  }
  const FameTable* recordedTable() const override { return nullptr; }
  std::string caption(bool russian) const override {
    return std::string(uiText(Text::WatchingCaption, russian)) + " " + file_;
  }
  bool gameEnded(const std::string&) override { return false; }
  void leave(std::string_view) override { p_.watching_.stop(); }
  void setFile(std::string file) { file_ = std::move(file); }

private:
  Program& p_;
  std::string file_;
};

Program::~Program() = default;

Program::Program(ProgramPorts ports, ProgramOptions options)
    : ports_(ports), options_(std::move(options)), cues_(ports.sound),
      rules_(
          makeRules(options_, GamePorts{ports.field, ports.panel, *this, cues_, *this, switches_})),
      engine_(*rules_), clockHolds_(ports.clocks),
      speed_(engine_, ports.clocks, ports.panel, ini_,
             [this](const auto& written) { report(written); }),
      fameFlow_({ports.windows, ports.sound, switches_, clockHolds_, ini_, options_.settingsFile,
                 [this](const auto& written) { report(written); }}),
      fieldSetup_(settings_, ports.windows, ini_, [this](const auto& written) { report(written); }),
      recording_({recorder_, engine_, switches_, options_.recordingsFolder, options_.seed,
                  [this](const std::string& message) { tell(message); }}),
      dailyFlow_(ini_, options_.settingsFile, [this](const auto& written) { report(written); }),
      own_(std::make_unique<OwnSession>(*this)), daily_(std::make_unique<DailySession>(*this)),
      watch_(std::make_unique<WatchSession>(*this)), session_(own_.get()) {}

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
  engine_.state().Level = 0;
  // The last place decides at every game's end, so the table is read now.
  fameFlow_.load(ini_);
  dailyFlow_.load();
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

// --- Sessions ----------------------------------------------------------------

bool Program::before(CommandKind kind, std::string_view why) {
  switch (session_->yieldTo(kind)) {
  case Yield::Stay:
    return false;
  case Yield::LeaveFirst:
    session_->leave(why);
    return false;
  case Yield::LeaveOnly:
    session_->leave(why);
    return true;
  }
  return false;
}

void Program::cutGame(std::string_view why) {
  recorder_.cut(why);
  engine_.endGameByCommand();
  afterEvent();
}

void Program::enter(Session& session, std::string_view why) {
  session_->leave(why);
  // A game under way ends first, its score counting, as a speed command ends it.
  if (state().underWay()) {
    cutGame(why);
  }
  aside_ = SetAside{settings_, fameFlow_.table(), speed(), fameFlow_.playerName()};
  session_ = &session;
}

void Program::bringBack() {
  if (!aside_) {
    return;
  }
  SetAside aside = std::move(*aside_);
  aside_.reset();
  session_ = own_.get();
  settings_ = std::move(aside.settings);
  fameFlow_.restore(std::move(aside.fame), std::move(aside.playerName));
  applySpeed(aside.speed);
  markSpeed();
  seedOverride_.reset();
  engine_.setSeed(options_.seed);
  buildBoard();
  showSession();
}

std::string Program::sessionCaption() const {
  return session_->caption(switches_.russian);
}

void Program::showSession() {
  ports_.windows.showSession(sessionCaption());
}

bool Program::acceptBoardSize(const BoardSpec& spec) {
  return ports_.windows.acceptBoardSize(spec);
}

void Program::watchBegins(const std::string& file) {
  enter(*watch_, WatchChosen);
  watch_->setFile(file);
  recorder_.drop();
  cues_.holdForCues(false);
  showSession();
}

void Program::watchEnds() {
  cues_.holdForCues(true);
  ports_.clocks.setGameClock(false);
  ports_.clocks.setExitClock(false);
  bringBack();
  // The recording's game may end with points on the board: none count here.
  engine_.state().Score = 0.0;
  engine_.newGame();
  afterEvent();
}

bool Program::clocksRunning() const {
  return ports_.clocks.gameClock() || ports_.clocks.exitClock();
}

void Program::rulesSpeed(int milliseconds) {
  applySpeed(milliseconds);
  markSpeed();
  engine_.endGameByCommand();
}

// --- Commands ----------------------------------------------------------------

void Program::steer(Steering key) {
  if (key == Steering::Pause) {
    pause();
    return;
  }
  if (before(CommandKind::Play, {}) || !boardReady_) {
    return;
  }
  const GameState& s = state();
  const bool paused = s.Paused;
  const bool keyOpen = s.KeyOpen;
  const Direction heading = s.Heading;
  engine_.steer(key);
  // A key that changed nothing (a held arrow's repeats) is left out.
  if (s.Paused != paused || s.KeyOpen != keyOpen || s.Heading != heading) {
    recorder_.command(recorded(Command::Key, recordedKeyCode(key)));
  }
}

void Program::padStartPressed() {
  // A drug leaves the game marked paused while its clock runs on: the clock,
  // not the mark, tells a running game.
  if (session_->yieldTo(CommandKind::Play) != Yield::Stay ||
      (state().Paused && !gameClock() && !ports_.clocks.exitClock())) {
    steer(Steering::None);
  }
}

void Program::padUnplugged() {
  // A recording that plays has no player to wait for.
  if (session_->yieldTo(CommandKind::Play) == Yield::Stay && ports_.clocks.gameClock() &&
      !ports_.clocks.exitClock()) {
    pause();
  }
}

void Program::newGame() {
  if (before(CommandKind::Play, {})) {
    return;
  }
  engine_.newGame();
  recorder_.command(recorded(Command::New));
  afterEvent();
}

void Program::pause() {
  if (before(CommandKind::Play, {})) {
    return;
  }
  engine_.pause();
  recorder_.command(recorded(Command::Pause));
}

void Program::openHallOfFame() {
  before(CommandKind::Other, {});
  openFame();
}

void Program::chooseLevel(int level) {
  before(CommandKind::Rules, "a level was chosen during the daily game");
  engine_.chooseLevel(level);
  recorder_.command(recorded(Command::Level, std::clamp(level, MinLevel, MaxLevel)));
  afterEvent();
}

// --- Speed -------------------------------------------------------------------

void Program::chooseSpeed(SpeedItem item) {
  before(CommandKind::Rules, "the speed was changed during the daily game");
  const int before = speed();
  applySpeedPreset(item);
  afterSpeedCommand(before);
}

void Program::openSpeedDialog() {
  before(CommandKind::Rules, "the speed was changed during the daily game");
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
  engine_.state().Paused = true;
  if (!speed_.chooseInDialog(ports_.windows)) {
    return;
  }
  engine_.endGameByCommand();
}

// --- Switches and language ---------------------------------------------------

void Program::switchAllSounds() {
  before(CommandKind::Other, {});
  switches_.allSounds = !switches_.allSounds;
  ports_.panel.markSounds(switches_.allSounds, switches_.stepSound);
}

void Program::switchStepSound() {
  before(CommandKind::Other, {});
  switches_.stepSound = !switches_.stepSound;
  ports_.panel.markSounds(switches_.allSounds, switches_.stepSound);
}

void Program::applyLanguage(bool russian) {
  switches_.russian = russian;
  showLevel(state().Level, false);
  ports_.windows.applyLanguage(russian);
  showSession();
}

void Program::chooseLanguage(bool russian) {
  before(CommandKind::Other, {});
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
  before(CommandKind::Other, {});
  ports_.windows.showHelp(switches_.russian ? "ru" : "en");
}

void Program::openAbout() {
  before(CommandKind::Other, {});
  holdGameClock();
  ports_.windows.showAbout();
  releaseGameClock();
}

void Program::playScoreAnimation() {
  before(CommandKind::Other, {});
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
  before(CommandKind::Other, {});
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
  if (written) {
    return;
  }
  // The system's reason, when there is one, in the player's language too.
  std::string message = switches_.russian ? std::string(uiText(Text::MessageSettingsFailed, true)) +
                                                " " + written.file.string()
                                          : written.message;
  if (written.error != 0) {
    message += ": " + systemErrorText(written.error, switches_.russian, true);
  }
  tell(message);
}

// --- Hall of fame ------------------------------------------------------------

void Program::showNameEntry() {
  session_->askName();
}

void Program::showFame() {
  session_->showTable();
}

int Program::fameMinScore() const {
  return session_->fameMinScore();
}

std::optional<std::string> Program::fameGame(int place) const {
  if (!options_.recordingsFolder) {
    return std::nullopt;
  }
  const RecordingStore store(*options_.recordingsFolder);
  std::vector<StoredGame> games = store.list();
  // A daily game's `end` line names its place in the day's table, which may
  // look like an entry of this one.
  const std::vector<std::string> daily = dailyFlow_.table().games();
  std::erase_if(games, [&daily](const StoredGame& game) {
    return std::find(daily.begin(), daily.end(), game.fileName) != daily.end();
  });
  const std::optional<std::string> name = gameOfPlace(games, fameFlow_.table(), place);
  if (!name) {
    return std::nullopt;
  }
  return (store.folder() / *name).string();
}

void Program::openFame() {
  enterFame();
  fameFlow_.show();
}

void Program::askName() {
  // The name the entry leaves, OK or not, is the one a replay must confirm.
  recorder_.note(recorded(Command::Name, 0, fameFlow_.askName()));
}

void Program::enterFame() {
  const bool pending = state().FameEntryPending;
  const int place = fameFlow_.enter(engine_.state());
  if (pending) {
    recorder_.entered(place, place > 0 ? fameFlow_.table().place(place) : FameEntry{});
  }
}

void Program::fameShown() {
  fameFlow_.shown();
}

void Program::fameClear() {
  fameFlow_.clear();
  // The table a game starts from is part of its recording. A game's end
  // shows the table once its recording is kept and the next one begun, so
  // a Clear then changes where the next game starts from. A daily game
  // replays with its day's table, which Clear does not touch.
  if (recorder_.writing() && session_->recordedTable() == &fameFlow_.table()) {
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
  before(CommandKind::Rules, "the field was set up during the daily game");
  holdGameClock();
  const int fieldBefore = settings_.FieldSize;
  if (ports_.windows.showFieldSetup()) {
    buildBoard();
    // A game not yet begun begins on the new field. One under way on a new
    // tile set or scale goes on as a new board of the same field, which a
    // replay follows; on another field it goes on in a way no replay can.
    if (recorder_.ticks() == 0) {
      beginRecording();
    } else if (settings_.FieldSize == fieldBefore) {
      recorder_.command(recorded(Command::Field, settings_.FieldSize));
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
  if (const std::optional<std::uint32_t> seed = session_->roundSeed()) {
    return recording_.roundSeed(*seed);
  }
  return recording_.roundSeed(seedOverride_ ? *seedOverride_ : ports_.clocks.clockSeed());
}

void Program::afterEvent() {
  if (recording_.takeEnded()) {
    finishRecording();
    if (session_->gameEnded(recording_.lastSaved())) {
      recording_.forgetSaved();
      bringBack();
    }
    beginRecording();
  }
  if (pendingTable_) {
    std::exchange(pendingTable_, nullptr)();
  }
}

void Program::beginRecording() {
  const FameTable* table = session_->recordedTable();
  recording_.begin(table != nullptr && boardReady_, speed(), settings_.FieldSize,
                   table != nullptr ? *table : fameFlow_.table());
}

void Program::finishRecording() {
  recording_.finish(fameFlow_.table(), dailyFlow_.table().games());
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
  fameFlow_.setPlace(place, entry);
}

void Program::layRound(int deathColumn, int deathRow, int drugColumn, int drugRow, bool keyOpen) {
  GameState& s = engine_.state();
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
  // A daily game under way ends as any other game does.
  enter(*daily_, DailyChosen);
  dailyFlow_.begin(date);
  // Every round asks for its seed, even in a window started with --seed.
  engine_.setSeed(std::nullopt);
  settings_.FieldSize = DailyRules::FieldSize;
  settings_.RealCell = DailyRules::RealCell;
  settings_.InitialCell = DailyRules::InitialCell;
  settings_.TileFile = DailyRules::TileFile;
  applySpeed(DailyRules::Speed);
  markSpeed();
  engine_.state().Level = DailyRules::Level;
  ports_.panel.markLevel(DailyRules::Level);
  // The first round is laid out again, now with the day's first seed.
  if (!buildBoard()) {
    dailyFlow_.restartRounds();
    dailyFlow_.end({});
    bringBack();
    beginRecording();
    return std::string(uiText(Text::MessageDailyFailed, switches_.russian));
  }
  beginRecording();
  showSession();
  return std::nullopt;
}

void Program::openDailyEntry() {
  GameState& s = engine_.state();
  fameFlow_.cueEntry(false);
  if (s.FameEntryPending) {
    const int place = dailyFlow_.enter(s.LastScore, fameFlow_.playerName());
    recorder_.entered(place, place > 0 ? dailyFlow_.fame().place(place) : FameEntry{});
    fameFlow_.cueEntry(place > 0 && switches_.allSounds);
    s.FameEntryPending = false;
  }
  tableLater([this, date = dailyFlow_.date()] {
    holdGameClock();
    ports_.windows.showDailyTable(dailyFlow_.view(date, options_.recordingsFolder));
    fameFlow_.cueEntry(false);
    releaseGameClock();
  });
}

void Program::tableLater(std::function<void()> show) {
  // Shown once the event that ended the game is over and its recording is
  // kept, so the game's own entry can be watched and saved from it.
  pendingTable_ = std::move(show);
}

void Program::showDailyTable(const DailyDate& today) {
  before(CommandKind::Other, {});
  holdGameClock();
  ports_.windows.showDailyTable(dailyFlow_.view(today, options_.recordingsFolder));
  releaseGameClock();
}

} // namespace zarn
