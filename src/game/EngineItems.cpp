// Item placement and food.
#include "game/Engine.h"
#include "game/TileSlots.h"

#include <array>

namespace zarn {

namespace {

constexpr int GrowthPerMeal = 15;

// After this many rejected draws the field is probably nearly full: the free
// cells are then listed and one is chosen among them, which keeps the choice
// uniform and ends the search when there is none.
constexpr int DrawsBeforeListing = 64;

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

std::optional<Position> Engine::RandomFreeCell() {
  const std::int32_t inner = board_.PoleSquatre - 2;
  if (inner < 1) {
    return std::nullopt;
  }
  for (int draw = 0; draw < DrawsBeforeListing; ++draw) {
    const std::int32_t column = 1 + R(inner);
    const std::int32_t row = 1 + R(inner);
    const Position candidate = cellAt(column, row);
    if (isFree(candidate)) {
      return candidate;
    }
  }
  return enumerateFreeCell();
}

std::optional<Position> Engine::enumerateFreeCell() {
  const GameState& s = state_;
  const std::int32_t p = board_.PoleSquatre;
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
  return freeCells[static_cast<std::size_t>(R(static_cast<int>(freeCells.size())))];
}

void Engine::PlaceItem(Item kind) {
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
    if (const auto spot = RandomFreeCell()) {
      s.Foods.push_back(*spot);
      ports_.field.drawTile(tiles::Food, *spot);
    }
    return;
  }
  for (const Special& item : specials) {
    if (kind == item.kind) {
      // A full field has no room for the item: it stays off.
      if (const auto spot = RandomFreeCell()) {
        item.on = true;
        item.at = *spot;
        ports_.field.drawTile(item.tile, *spot);
      }
      return;
    }
  }
}

void Engine::RemoveItem(Item kind) {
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

void Engine::EatFood() {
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
    PlaceItem(Item::Long);
  }
  s.GrowPending = GrowthPerMeal;
  s.NextFoodTick = s.TickCount + 3 * board_.PoleSquatre;
  if (ports_.switches.allSounds) {
    ports_.sound.play(Cue::Long);
  }
  s.FoodsEaten += 1;
  ports_.panel.setCaption(Label::LLong, "x " + std::to_string(s.FoodsEaten));
  if (s.TailIdx >= s.ExitLength) {
    ports_.field.drawTile(tiles::Floor, {s.ExitX, s.ExitY});
    ports_.field.drawTile(tiles::Floor, {s.ExitX + board_.RealCell, s.ExitY});
    // The old gate is still stored while the new place is drawn, so the gate
    // always moves; with no free cell it stays where it was.
    if (const auto spot = RandomFreeCell()) {
      s.ExitX = spot->x;
      s.ExitY = spot->y;
    }
    DrawExitGate();
  }
  s.Score += FoodPoints();
  showScore();
}

} // namespace zarn
