#include "program/Program.h"

#include <algorithm>

#include "lang/Texts.h"
#include "program/SpeedPresets.h"
#include "settings/Text.h"

namespace zarn {

namespace {

// Longest name the name entry keeps, in characters (the table keeps fewer).
constexpr std::size_t MaxPlayerName = 25;

} // namespace

Program::Program(ProgramPorts ports, ProgramOptions options)
    : ports_(ports), options_(std::move(options)),
      engine_(GamePorts{ports.field, ports.panel, *this, ports.sound, *this, switches_}, Board{},
              options_.seed) {}

void Program::start() {
  if (!options_.settingsFile) {
    ini_.openInMemory();
  } else if (!ini_.open(*options_.settingsFile)) {
    showError(ini_.openError());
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
  if (switches_.allSounds) {
    ports_.sound.play(Cue::Begin);
  }
  state().Level = 0;
  // The last place decides at every game's end, so the table is read now.
  fame_.load(ini_);
  applyLanguage(switches_.russian);
}

bool Program::BuildBoard() {
  const BoardSpec spec{settings_.PoleSquatre, settings_.RealCell, settings_.InitialCell,
                       settings_.FileCells};
  if (const auto error = boardSizeError(spec.poleSquatre, spec.realCell, spec.initialCell)) {
    showError(*error);
    return false;
  }
  // Whatever happens next, the old board is gone: a key must not start a
  // game on a field that shows nothing.
  boardReady_ = false;
  engine_.setBoard(Board{spec.poleSquatre, spec.realCell});
  std::string error;
  if (!ports_.board.buildBoard(spec, error)) {
    showError(error);
    return false;
  }
  engine_.PrepareBoard();
  boardReady_ = true;
  return true;
}

void Program::FormKeyDown(std::uint16_t key) {
  if (boardReady_) {
    engine_.FormKeyDown(key);
  }
}

void Program::N9Click() {
  engine_.N9Click();
}

void Program::N10Click() {
  engine_.N10Click();
}

void Program::N2Click() {
  openFame();
}

void Program::N101Click(int level) {
  engine_.N101Click(level);
}

// --- Speed -------------------------------------------------------------------

void Program::applySpeed(int milliseconds) {
  speed_ = milliseconds;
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
  const int milliseconds = presetSpeed(item);
  if (milliseconds <= 0) {
    VelMoreClick();
    return;
  }
  speedItem_ = item;
  ports_.panel.markSpeed(item);
  applySpeed(milliseconds);
  // Like any failed handler, this one ends at a failed write.
  if (!writeSpeed()) {
    return;
  }
  engine_.endGameByCommand();
}

void Program::VelMoreClick() {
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
  switches_.allSounds = !switches_.allSounds;
  ports_.panel.markSounds(switches_.allSounds, switches_.stepSound);
}

void Program::NsndStepClick() {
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
  ports_.windows.showHelp(switches_.russian ? "ru" : "en");
}

void Program::N6Click() {
  holdGameClock();
  ports_.windows.showAbout();
  releaseGameClock();
}

void Program::LScoreDblClick() {
  std::string error;
  if (!ports_.sound.openBackground(Cue::BSmex, switches_.allSounds, error)) {
    showError(error);
    return;
  }
  ports_.windows.startAnimation();
}

void Program::FormClose() {
  if (closing_) {
    return;
  }
  closing_ = true;
  engine_.FormClose();
}

void Program::showDrugMessage(const std::string& text) {
  ports_.windows.showDrugMessage(text);
}

void Program::startAnimation() {
  ports_.windows.startAnimation();
}

void Program::showError(const std::string& message) {
  ports_.windows.showError(message);
}

void Program::report(const IniFile::WriteResult& written) {
  if (!written) {
    showError(written.message);
  }
}

// --- Hall of fame ------------------------------------------------------------

void Program::showNameEntry() {
  // Closed any other way than by OK, the entry keeps the name it had.
  if (const std::optional<std::string> name = ports_.windows.askName()) {
    playerName_ = utf8Left(*name, MaxPlayerName);
  }
}

void Program::showFame() {
  openFame();
}

void Program::openFame() {
  holdGameClock();
  GameState& s = state();
  entryCuePending_ = false;
  if (s.FameEntryPending) {
    const int place = fame_.insert(s.LastScore, playerName_);
    entryCuePending_ = place > 0 && switches_.allSounds;
    s.FameEntryPending = false;
  }
  ports_.windows.showFame(fame_);
  entryCuePending_ = false;
  // Whenever the window closes, the table is stored; a failed write keeps
  // the table in memory and the next close tries again.
  report(fame_.save(ini_));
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
  // The cue holds the thread: the empty table shows before it starts.
  ports_.windows.fameChanged();
  if (switches_.allSounds) {
    ports_.sound.play(Cue::BSmex);
  }
}

// --- Field setup -------------------------------------------------------------

void Program::MSetPoleClick() {
  holdGameClock();
  if (ports_.windows.showFieldSetup()) {
    BuildBoard();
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

} // namespace zarn
