// Item placement and food; the extra life, the shortener and Death.
#include "game/Engine.h"

#include <array>

#include "game/TileSlots.h"

namespace zarn {

namespace {

constexpr int GrowthPerMeal = 15;

// After this many rejected draws the field is probably nearly full: the free
// cells are then listed and one is chosen among them, which keeps the choice
// uniform and ends the search when there is none.
constexpr int DrawsBeforeListing = 64;

// Ticks an item stays on the field and away from it: base + random(spread).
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

bool Engine::isFree(Position candidate) const {
  const GameState& s = state_;
  for (const Wall& wall : s.Walls) {
    if (candidate == wall.at) {
      return false;
    }
  }
  for (std::int32_t i = 0; i <= s.TailIdx; ++i) {
    if (candidate == s.Body[static_cast<std::size_t>(i)]) {
      return false;
    }
  }
  for (const Position& food : s.Foods) {
    if (candidate == food) {
      return false;
    }
  }
  return candidate != s.DeathPos && candidate != s.DrugPos &&
         candidate != Position{s.ExitX, s.ExitY} &&
         candidate != Position{s.ExitX + board_.RealCell, s.ExitY};
}

std::optional<Position> Engine::randomFreeCell() {
  const std::int32_t inner = board_.FieldSize - 2;
  if (inner < 1) {
    return std::nullopt;
  }
  for (int draw = 0; draw < DrawsBeforeListing; ++draw) {
    const std::int32_t column = 1 + random(inner);
    const std::int32_t row = 1 + random(inner);
    const Position candidate = cellAt(column, row);
    if (isFree(candidate)) {
      return candidate;
    }
  }
  return enumerateFreeCell();
}

std::optional<Position> Engine::enumerateFreeCell() {
  const GameState& s = state_;
  const std::int32_t p = board_.FieldSize;
  std::vector<char> taken(static_cast<std::size_t>(p) * static_cast<std::size_t>(p), 0);
  const auto mark = [&](Position at) {
    if (at.x < 0 || at.y < 0 || at.x % board_.RealCell != 0 || at.y % board_.RealCell != 0) {
      return;
    }
    const std::int32_t column = at.x / board_.RealCell;
    const std::int32_t row = at.y / board_.RealCell;
    if (column < p && row < p) {
      taken[static_cast<std::size_t>(row) * static_cast<std::size_t>(p) +
            static_cast<std::size_t>(column)] = 1;
    }
  };
  for (const Wall& wall : s.Walls) {
    mark(wall.at);
  }
  for (std::int32_t i = 0; i <= s.TailIdx; ++i) {
    mark(s.Body[static_cast<std::size_t>(i)]);
  }
  for (const Position& food : s.Foods) {
    mark(food);
  }
  mark(s.DeathPos);
  mark(s.DrugPos);
  mark({s.ExitX, s.ExitY});
  mark({s.ExitX + board_.RealCell, s.ExitY});

  std::vector<Position> freeCells;
  for (std::int32_t row = 1; row <= p - 2; ++row) {
    for (std::int32_t column = 1; column <= p - 2; ++column) {
      if (!taken[static_cast<std::size_t>(row) * static_cast<std::size_t>(p) +
                 static_cast<std::size_t>(column)]) {
        freeCells.push_back(cellAt(column, row));
      }
    }
  }
  if (freeCells.empty()) {
    return std::nullopt;
  }
  return freeCells[static_cast<std::size_t>(random(static_cast<int>(freeCells.size())))];
}

void Engine::placeItem(Item kind) {
  GameState& s = state_;
  struct Special {
    Item kind;
    bool& on;
    Position& at;
    int tile;
  };
  const std::array<Special, 4> specials{{{Item::Death, s.DeathOn, s.DeathPos, tiles::Death},
                                         {Item::Life, s.LifeOn, s.LifePos, tiles::Life},
                                         {Item::Shot, s.ShotOn, s.ShotPos, tiles::Shot},
                                         {Item::Drug, s.DrugOn, s.DrugPos, tiles::Drug}}};
  if (kind == Item::Long) {
    if (const auto spot = randomFreeCell()) {
      s.Foods.push_back(*spot);
      ports_.field.drawTile(tiles::Food, *spot);
    }
    return;
  }
  for (const Special& item : specials) {
    if (kind == item.kind) {
      // A full field has no room for the item: it stays off.
      if (const auto spot = randomFreeCell()) {
        item.on = true;
        item.at = *spot;
        ports_.field.drawTile(item.tile, *spot);
      }
      return;
    }
  }
}

void Engine::removeItem(Item kind) {
  GameState& s = state_;
  const auto remove = [this](bool& on, Position& at) {
    on = false;
    ports_.field.drawTile(tiles::Floor, at);
    at = Position{0, 0};
  };
  if (kind == Item::Death) {
    remove(s.DeathOn, s.DeathPos);
  } else if (kind == Item::Life) {
    remove(s.LifeOn, s.LifePos);
  } else if (kind == Item::Shot) {
    remove(s.ShotOn, s.ShotPos);
  } else if (kind == Item::Drug) {
    remove(s.DrugOn, s.DrugPos);
  }
}

double Engine::foodPoints() const {
  return state_.ScoreBase + state_.ScoreSlope * speed_;
}

void Engine::eatFood() {
  GameState& s = state_;
  const Position head = s.Body[0];
  auto eaten = s.Foods.begin();
  while (eaten != s.Foods.end() && *eaten != head) {
    ++eaten;
  }
  if (eaten == s.Foods.end()) {
    return;
  }
  // The head, drawn earlier in the tick, already covers the food's picture.
  s.Foods.erase(eaten);
  if (s.Foods.empty()) {
    placeItem(Item::Long);
  }
  s.GrowPending = GrowthPerMeal;
  s.NextFoodTick = s.TickCount + 3 * board_.FieldSize;
  if (ports_.switches.allSounds) {
    ports_.sound.play(Cue::Long);
  }
  s.FoodsEaten += 1;
  ports_.panel.setCaption(Label::Meals, "x " + std::to_string(s.FoodsEaten));
  if (s.TailIdx >= s.ExitLength) {
    ports_.field.drawTile(tiles::Floor, {s.ExitX, s.ExitY});
    ports_.field.drawTile(tiles::Floor, {s.ExitX + board_.RealCell, s.ExitY});
    // The old gate is still stored while the new place is drawn, so the gate
    // always moves; with no free cell it stays where it was.
    if (const auto spot = randomFreeCell()) {
      s.ExitX = spot->x;
      s.ExitY = spot->y;
    }
    drawExitGate();
  }
  s.Score += foodPoints();
  showScore();
}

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
      removeItem(item.kind);
      item.next += item.timing.offBase + random(item.timing.offSpread);
    } else {
      placeItem(item.kind);
      item.next += item.timing.onBase + random(item.timing.onSpread);
    }
  }
}

// Neither step looks at the On flag: an item off the field lies on the border,
// where the head never stands when they run.
void Engine::takeLife() {
  GameState& s = state_;
  if (s.Body[0] != s.LifePos) {
    return;
  }
  if (ports_.switches.allSounds) {
    ports_.sound.play(Cue::Life);
  }
  removeItem(Item::Life);
  s.Lives += 1;
  ports_.panel.setCaption(Label::Lives, "x " + std::to_string(s.Lives));
  s.Score += 2 * foodPoints();
  showScore();
}

void Engine::takeShot() {
  GameState& s = state_;
  if (s.Body[0] != s.ShotPos) {
    return;
  }
  if (ports_.switches.allSounds) {
    ports_.sound.play(Cue::Shot);
  }
  removeItem(Item::Shot);
  s.Score += 2 * foodPoints();
  showScore();
  if (s.TailIdx > 50) {
    // Set, not added: growth still pending from a meal is dropped.
    s.GrowPending = -30;
  }
}

} // namespace zarn
