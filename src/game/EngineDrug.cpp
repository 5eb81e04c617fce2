// The drug: its message and the arrows it mixes up for a while.
#include "game/Engine.h"

#include <algorithm>
#include <array>

namespace zarn {

void Engine::drugStep() {
  GameState& s = state_;
  if (s.DrugTicks > 0) {
    s.DrugTicks -= 1;
  }
  if (s.DrugTicks == 0) {
    s.KeyForLeft = Steering::Left;
    s.KeyForRight = Steering::Right;
    s.KeyForDown = Steering::Down;
    s.KeyForUp = Steering::Up;
  }
}

void Engine::takeDrug() {
  GameState& s = state_;
  if (s.Body[0] != s.DrugPos) {
    return;
  }
  if (ports_.switches.allSounds) {
    ports_.sound.play(Cue::Drug);
  }
  s.DrugTicks = 15 + random(15);
  // One of the 24 assignments of the four directions, each equally likely;
  // the normal one among them. A second drug draws afresh. The draw counts
  // the assignments in the order of the arrow keys' old codes (left, up,
  // right, down), so that every recorded game mixes its keys as it did.
  constexpr std::array<Steering, 4> inCodeOrder{Steering::Left, Steering::Up, Steering::Right,
                                                Steering::Down};
  std::array<std::size_t, 4> order{0, 1, 2, 3};
  for (int i = random(24); i > 0; --i) {
    std::next_permutation(order.begin(), order.end());
  }
  s.KeyForUp = inCodeOrder[order[0]];
  s.KeyForDown = inCodeOrder[order[1]];
  s.KeyForLeft = inCodeOrder[order[2]];
  s.KeyForRight = inCodeOrder[order[3]];

  ports_.clocks.setGameClock(false);
  s.Paused = true;
  ports_.windows.showDrugMessage(s.DrugTicks);
  // The game goes on by itself; Paused stays until the next key.
  ports_.clocks.setGameClock(true);
  s.Score += 10 * foodPoints();
  // The label shows a thousand times the score until the next award writes
  // the true one: the drug's joke on the player.
  ports_.panel.setCaption(Label::Score, std::to_string(roundScore(s.Score * 1000)));
}

} // namespace zarn
