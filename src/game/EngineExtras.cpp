// The extra life, the shortener, Death and the drug.
#include "game/Engine.h"
#include "lang/Texts.h"

#include <algorithm>
#include <array>

namespace zarn {

namespace {

// Ticks an item stays on the field and away from it: base + R(spread).
struct Timing {
  int onBase;
  int onSpread;
  int offBase;
  int offSpread;
};

constexpr Timing DeathTiming{30, 30, 5, 5};
constexpr Timing LifeTiming{10, 10, 70, 70};
constexpr Timing ShotTiming{20, 30, 80, 30};
constexpr Timing DrugTiming{30, 30, 50, 50};

} // namespace

void Engine::itemSchedule() {
  GameState& s = state_;
  struct Scheduled {
    Item kind;
    const bool& on;
    std::int32_t& next;
    Timing timing;
  };
  const std::array<Scheduled, 4> items{{{Item::Death, s.DeathOn, s.NextDeathTick, DeathTiming},
                                        {Item::Life, s.LifeOn, s.NextLifeTick, LifeTiming},
                                        {Item::Shot, s.ShotOn, s.NextShotTick, ShotTiming},
                                        {Item::Drug, s.DrugOn, s.NextDrugTick, DrugTiming}}};
  // Two items due at the same tick both change, in this order. Only the On
  // flag decides: a taken life or shortener comes back at the tick that had
  // been planned for its removal.
  for (const Scheduled& item : items) {
    if (s.TickCount != item.next) {
      continue;
    }
    if (item.on) {
      RemoveItem(item.kind);
      item.next += item.timing.offBase + R(item.timing.offSpread);
    } else {
      PlaceItem(item.kind);
      item.next += item.timing.onBase + R(item.timing.onSpread);
    }
  }
}

// Neither step looks at the On flag: an item off the field lies on the border,
// where the head never stands when they run.
void Engine::TakeLife() {
  GameState& s = state_;
  if (s.Body[0] != s.LifePos) {
    return;
  }
  if (ports_.switches.allSounds) {
    ports_.sound.play(Cue::Life);
  }
  RemoveItem(Item::Life);
  s.Lives += 1;
  ports_.panel.setCaption(Label::LHead, "x " + std::to_string(s.Lives));
  s.Score += 2 * FoodPoints();
  showScore();
}

void Engine::TakeShot() {
  GameState& s = state_;
  if (s.Body[0] != s.ShotPos) {
    return;
  }
  if (ports_.switches.allSounds) {
    ports_.sound.play(Cue::Shot);
  }
  RemoveItem(Item::Shot);
  s.Score += 2 * FoodPoints();
  showScore();
  if (s.TailIdx > 50) {
    // Set, not added: growth still pending from a meal is dropped.
    s.GrowPending = -30;
  }
}

void Engine::TakeDrug() {
  GameState& s = state_;
  if (s.Body[0] != s.DrugPos) {
    return;
  }
  if (ports_.switches.allSounds) {
    ports_.sound.play(Cue::Drug);
  }
  s.DrugTicks = 15 + R(15);
  // One of the 24 assignments of the four arrow codes, each equally likely;
  // the normal one among them. A second drug draws afresh.
  std::array<std::uint8_t, 4> codes{VkLeft, VkUp, VkRight, VkDown};
  std::sort(codes.begin(), codes.end());
  for (int i = R(24); i > 0; --i) {
    std::next_permutation(codes.begin(), codes.end());
  }
  s.KeyForUp = codes[0];
  s.KeyForDown = codes[1];
  s.KeyForLeft = codes[2];
  s.KeyForRight = codes[3];

  ports_.clocks.setGameClock(false);
  s.Paused = true;
  ports_.windows.showDrugMessage(DrugMessage());
  // The game goes on by itself; Paused stays until the next key.
  ports_.clocks.setGameClock(true);
  s.Score += 10 * FoodPoints();
  // The label shows a thousand times the score until the next award writes
  // the true one: the drug's joke on the player.
  ports_.panel.setCaption(Label::LScore, std::to_string(roundScore(s.Score * 1000)));
}

std::string Engine::DrugMessage() const {
  return std::string(uiText(Text::KeysSwappedWarning, ports_.switches.russian)) + "    ( " +
         std::to_string(state_.DrugTicks) + " sec )";
}

} // namespace zarn
