#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fame/FameTable.h"
#include "game/Engine.h"
#include "ports/Switches.h"
#include "program/Recorder.h"

namespace zarn {

// Every game recorded into the recordings folder: a recording begins as a
// game can first be played, learns each round's seed and where its Death
// and drug lay, and is written once the game has ended. The recorder is the
// program's, which writes each command into it.
class GameRecording {
public:
  struct Parts {
    Recorder& recorder;
    const Engine& engine;
    const Switches& switches;
    // Where the games go; without one none is recorded. The program's
    // options, read as they are at each game.
    const std::optional<std::filesystem::path>& folder;
    // A window started with a fixed seed replays from it and records nothing.
    const std::optional<std::uint32_t>& seed;
    // An error of the recording's, told to the player.
    std::function<void(const std::string&)> tell;
  };
  explicit GameRecording(Parts parts) : p_(std::move(parts)) {}

  // The games the rules have ended so far are behind us.
  void caughtUp() { gamesSeen_ = p_.engine.gamesEnded(); }
  // A game has ended since the last look; true once for each.
  bool ended() const { return p_.engine.gamesEnded() != gamesSeen_; }
  bool takeEnded();

  // A round starts with `seed`; the seed, noted for the recording.
  std::uint32_t roundSeed(std::uint32_t seed);

  // A recording of the waiting game begins, where `recordable` and the
  // speed allow; `fame` is the table the game ranks in.
  void begin(bool recordable, int speed, int fieldSize, const FameTable& fame);
  // The game's recording is written, kept beside the games that `fame` and
  // the daily table (`dailyGames`) name.
  void finish(const FameTable& fame, const std::vector<std::string>& dailyGames);
  // The file name of the game the last finish wrote (empty when none).
  const std::string& lastSaved() const { return lastSavedGame_; }
  // Its text, as written.
  const std::string& lastSavedText() const { return lastSavedText_; }
  void forgetSaved() {
    lastSavedGame_.clear();
    lastSavedText_.clear();
  }

private:
  void tell(const std::string& message) { p_.tell(message); }

  Parts p_;
  const Switches& switches_ = p_.switches;
  std::uint32_t gamesSeen_ = 0;
  std::uint32_t lastSeed_ = 0;
  // Where the last round start found the Death and the drug.
  Position roundDeath_;
  Position roundDrug_;
  bool recordErrorShown_ = false;
  std::string lastSavedGame_;
  std::string lastSavedText_;
};

} // namespace zarn
