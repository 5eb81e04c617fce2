#include "game/Walls.h"

#include <array>

namespace zarn {

namespace {

enum Kind : std::uint8_t {
  Horizontal = 0,
  Vertical = 1,
  TopRight = 2,    // corner joining top and right
  TopLeft = 3,     // corner joining top and left
  BottomRight = 4, // corner joining bottom and right
  BottomLeft = 5,  // corner joining bottom and left
  Junction = 6,
};

// Writes runs of wall cells into consecutive records, in cells.
class LayoutWriter {
public:
  struct Run {
    std::size_t first;
    std::size_t last;
  };

  // Both ends included; a run whose end lies before its start still writes its
  // first cell, which only happens on fields below ten cells.
  Run row(std::int32_t r, std::int32_t a, std::int32_t b) { return run(false, r, a, b); }
  Run column(std::int32_t c, std::int32_t a, std::int32_t b) { return run(true, c, a, b); }

  // The record of `run` that lies at position `along` of its line.
  std::size_t at(Run run, std::int32_t start, std::int32_t along) const {
    const auto offset = static_cast<std::size_t>(along - start);
    return run.first + offset <= run.last ? run.first + offset : run.last;
  }

  void kind(std::size_t record, std::uint8_t k) { cells_[record].Kind = k; }
  std::vector<Wall>& cells() { return cells_; }

private:
  Run run(bool vertical, std::int32_t line, std::int32_t a, std::int32_t b) {
    const std::size_t first = cells_.size();
    const std::int32_t end = b < a ? a : b;
    for (std::int32_t i = a; i <= end; ++i) {
      cells_.push_back(vertical ? Wall{{line, i}, Vertical} : Wall{{i, line}, Horizontal});
    }
    return {first, cells_.size() - 1};
  }

  std::vector<Wall> cells_;
};

void writeLevel(LayoutWriter& w, std::int32_t level, std::int32_t pole) {
  const std::int32_t q = pole - 2;
  const std::int32_t h = q / 2;
  const std::int32_t t = q / 3;
  const std::int32_t t2 = q - t;
  const std::int32_t f = q / 4;
  const std::int32_t f2 = q - f;
  const std::int32_t s = q / 6;
  const std::int32_t s2 = q - s;
  switch (level) {
  case 1: // a bar across the middle
    w.row(h, s, s2 + 1);
    break;
  case 2: { // border to border with a three-cell door
    const auto left = w.row(h, 0, h - 1);
    const auto right = w.row(h, h + 3, q + 1);
    w.kind(left.first, Junction);
    w.kind(right.last, Junction);
    break;
  }
  case 3: // two vertical bars
    w.column(t, s, s2 + 1);
    w.column(t2 + 1, s, s2 + 1);
    break;
  case 4: { // a cross; its crossing is written twice, the junction last
    w.row(h, s, s2 + 1);
    const auto bar = w.column(h + 1, s, s2 + 1);
    w.kind(w.at(bar, s, h), Junction);
    break;
  }
  case 5: { // the letter Н
    w.column(f, f, f2 + 1);
    w.column(f2 + 1, f, f2 + 1);
    const auto cross = w.row(h, f, f2 + 1);
    w.kind(cross.first, Junction);
    w.kind(cross.last, Junction);
    break;
  }
  case 6: { // a pen open at the bottom
    const auto bottomLeft = w.row(t2, s, h - 1);
    const auto bottomRight = w.row(t2, h + 3, s2 + 1);
    const auto left = w.column(s, t, t2 - 1);
    const auto right = w.column(s2 + 1, t, t2 - 1);
    w.row(t, s + 1, s2);
    w.kind(bottomLeft.first, TopRight);
    w.kind(bottomRight.first, TopRight);
    w.kind(bottomLeft.last, TopLeft);
    w.kind(bottomRight.last, TopLeft);
    w.kind(left.first, BottomRight);
    w.kind(right.first, BottomLeft);
    break;
  }
  case 7: { // the letter Ж
    w.column(f, s, s2 + 1);
    w.column(f2 + 1, s, s2 + 1);
    const auto cross = w.row(h, f, f2 + 1);
    const auto middle = w.column(h + 1, s, s2 + 1);
    w.kind(cross.first, Junction);
    w.kind(cross.last, Junction);
    w.kind(w.at(middle, s, h), Junction);
    break;
  }
  case 8: { // a cross-hair from border to border
    const auto left = w.row(h, 0, h - 3);
    const auto right = w.row(h, h + 5, q + 1);
    const auto top = w.column(h + 1, 0, h - 4);
    const auto bottom = w.column(h + 1, h + 4, q + 1);
    w.kind(left.first, Junction);
    w.kind(right.last, Junction);
    w.kind(top.first, Junction);
    w.kind(bottom.last, Junction);
    break;
  }
  case 9: { // a corridor between two bars tied to the side borders
    w.column(h - 2, f, f2 + 1);
    w.column(h + 4, f, f2 + 1);
    const auto left = w.row(h, 0, h - 2);
    const auto right = w.row(h, h + 4, q + 1);
    w.kind(left.first, Junction);
    w.kind(left.last, Junction);
    w.kind(right.first, Junction);
    w.kind(right.last, Junction);
    break;
  }
  case 10: { // a zigzag of three bars
    const auto first = w.column(f, f, q + 1);
    const auto middle = w.column(h, 0, f2 + 1);
    const auto last = w.column(f2, f, q + 1);
    w.kind(first.last, Junction);
    w.kind(middle.first, Junction);
    w.kind(last.last, Junction);
    break;
  }
  default: // level 0 and anything unknown: no walls
    break;
  }
}

} // namespace

WallLayout buildWallLayout(std::int32_t level, std::int32_t pole, std::int32_t realCell) {
  LayoutWriter writer;
  writeLevel(writer, level, pole);
  WallLayout layout;
  layout.used = writer.cells().size();
  layout.records = std::move(writer.cells());
  for (Wall& wall : layout.records) {
    wall.at = {wall.at.x * realCell, wall.at.y * realCell};
  }
  // Unused records are parked on the bottom-right border cell, where they kill
  // and block nothing that the border does not already.
  const Position parked{(pole - 1) * realCell, (pole - 1) * realCell};
  if (layout.records.size() < WallRecords) {
    layout.records.resize(WallRecords, Wall{parked, Horizontal});
  }
  return layout;
}

int wallTile(std::uint8_t kind) {
  static constexpr std::array<int, 7> tiles{1, 2, 4, 6, 5, 7, 3};
  return kind < tiles.size() ? tiles[kind] : 1;
}

} // namespace zarn
