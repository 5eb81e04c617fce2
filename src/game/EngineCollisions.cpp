// Collisions, lives and the end of a game.
#include "game/Engine.h"

namespace zarn {

void Engine::endGameByCommand() {
  stopExit();
  state_.Lives = 1;
  loseLife();
}

void Engine::checkCollisions() {
  GameState& s = state_;
  const Position head = s.Body[0];
  for (std::int32_t i = 1; i <= s.TailIdx; ++i) {
    if (head == s.Body[static_cast<std::size_t>(i)]) {
      loseLife();
      return;
    }
  }
  // The border ring. On a normal field the head can only leave the field
  // through it; on a field too small to hold the start column the snake may
  // begin outside, and outside kills like the border.
  const std::int32_t edge = cell(board_.FieldSize - 1);
  if (head.x <= 0 || head.x >= edge || head.y <= 0 || head.y >= edge) {
    loseLife();
    return;
  }
  if (head == s.DeathPos) {
    s.DeathOn = false;
    loseLife();
    return;
  }
  for (const Wall& wall : s.Walls) {
    if (head == wall.at) {
      loseLife();
      return;
    }
  }
}

void Engine::loseLife() {
  GameState& s = state_;
  if (ports_.switches.allSounds) {
    ports_.sound.play(Cue::Death1);
  }
  ports_.clocks.setGameClock(false);
  s.Paused = true;
  if (s.Lives <= 1) {
    s.Lives = StartLives;
    endGame();
    s.Level = 0;
    showLevel();
    ports_.panel.markLevel(0);
    s.Score = 0.0;
    ports_.panel.setCaption(Label::Score, "0");
    s.FoodsEaten = 0;
    ports_.panel.setCaption(Label::Meals, "x 0");
    closeGate();
  } else {
    s.Lives -= 1;
  }
  ports_.panel.setCaption(Label::Lives, "x " + std::to_string(s.Lives));
  freshRound();
}

void Engine::endGame(bool smexCue) {
  GameState& s = state_;
  ++gamesEnded_;
  s.LastScore = static_cast<std::int32_t>(roundScore(s.Score));
  if (s.LastScore <= 0) {
    return;
  }
  s.FameEntryPending = true;
  // A score equal to the last place takes that place too, so it asks for a
  // name like a better one: an entry never carries the previous player's name.
  if (s.LastScore >= ports_.windows.fameMinScore()) {
    ports_.windows.showNameEntry();
  } else if (smexCue && ports_.switches.allSounds) {
    ports_.sound.play(Cue::SSmex);
  }
  ports_.windows.showFame();
}

void Engine::quit() {
  ports_.clocks.setGameClock(false);
  stopExit();
  state_.Paused = true;
  endGame();
}

} // namespace zarn
