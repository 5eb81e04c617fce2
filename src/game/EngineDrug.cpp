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
    s.KeyForLeft = VkLeft;
    s.KeyForRight = VkRight;
    s.KeyForDown = VkDown;
    s.KeyForUp = VkUp;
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
  // One of the 24 assignments of the four arrow codes, each equally likely;
  // the normal one among them. A second drug draws afresh.
  std::array<std::uint8_t, 4> codes{VkLeft, VkUp, VkRight, VkDown};
  std::sort(codes.begin(), codes.end());
  for (int i = random(24); i > 0; --i) {
    std::next_permutation(codes.begin(), codes.end());
  }
  s.KeyForUp = codes[0];
  s.KeyForDown = codes[1];
  s.KeyForLeft = codes[2];
  s.KeyForRight = codes[3];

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
