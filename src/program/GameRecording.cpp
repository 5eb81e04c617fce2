#include "program/GameRecording.h"

#include "lang/Texts.h"
#include "program/RecordingStore.h"
#include "program/SpeedPresets.h"

namespace zarn {

bool GameRecording::takeEnded() {
  if (!ended()) {
    return false;
  }
  gamesSeen_ = p_.engine.gamesEnded();
  return true;
}

std::uint32_t GameRecording::roundSeed(std::uint32_t seed) {
  // A round start asks for its seed before it places the first food, which
  // keeps off the cells where the last round's Death and drug lay; the round
  // then clears them, so a recording that begins after it must take them
  // from here.
  const GameState& s = p_.engine.state();
  roundDeath_ = s.DeathPos;
  roundDrug_ = s.DrugPos;
  lastSeed_ = seed;
  RecordedCommand command;
  command.command = Command::Seed;
  command.numbers[0] = lastSeed_;
  p_.recorder.note(std::move(command));
  return lastSeed_;
}

void GameRecording::begin(bool recordable, int speed, int fieldSize, const FameTable& fame) {
  // A seeded game replays from its seed; a recording holds clock seeds only.
  if (!p_.folder || p_.seed || !recordable || speed < MinDialogSpeed || speed > MaxDialogSpeed) {
    p_.recorder.drop();
    return;
  }
  const GameState& s = p_.engine.state();
  const std::int32_t rc = p_.engine.board().RealCell;
  GameStart start;
  start.fieldSize = fieldSize;
  start.speed = speed;
  start.level = s.Level;
  start.seed = lastSeed_;
  start.deathColumn = roundDeath_.x / rc;
  start.deathRow = roundDeath_.y / rc;
  start.drugColumn = roundDrug_.x / rc;
  start.drugRow = roundDrug_.y / rc;
  start.keyOpen = s.KeyOpen;
  p_.recorder.begin(start, fame);
}

void GameRecording::finish(const FameTable& fame, const std::vector<std::string>& dailyGames) {
  forgetSaved();
  const GameState& s = p_.engine.state();
  const std::optional<std::string> text = p_.recorder.finish(s.LastScore, s.Lives, s.Level);
  if (!text || !p_.folder) {
    return;
  }
  FileError error;
  if (!RecordingStore(*p_.folder).save(*text, fame, error, dailyGames, &lastSavedGame_) &&
      !recordErrorShown_) {
    // Once a run: the games go on whether or not they are kept.
    recordErrorShown_ = true;
    tell(std::string(uiText(Text::MessageRecordFailed, switches_.russian)) + "\n" +
         fileErrorText(error, switches_.russian, true));
  }
  if (!lastSavedGame_.empty()) {
    lastSavedText_ = *text;
  }
}

} // namespace zarn
