// What the field view repaints, through the real widget, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>

#include <memory>

#include "app/ViewField.h"
#include "bench/SnakeCourse.h"
#include "board/BoardGeometry.h"
#include "game/TileSlots.h"
#include "replay/FakeShell.h"

namespace zarn {
namespace {

// Sums up the area, in cells, of every paint the view receives.
class PaintCounter : public QObject {
public:
  explicit PaintCounter(int cell) : cell_(cell) {}
  // The tests set this to 0 just before the step they measure.
  int cells = 0;
  int paints = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      // Taken rectangle by rectangle: the bounding box of two cells far apart would count all the
      // cells between them too.
      for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) {
        // With cells of 9 pixels, a rectangle of 18 by 9 gives 162 / 81 = 2. The division drops
        // fractions, so a rectangle smaller than a cell adds nothing.
        cells += rect.width() * rect.height() / (cell_ * cell_);
      }
    }
    // The base class returns false, which lets the event go on to the view; the paint is counted,
    // not swallowed.
    return QObject::eventFilter(watched, event);
  }

private:
  int cell_;
};

// A repaint is only posted when the view is drawn on, so counts mean something only after the
// events have run. Handling one event may post another, hence several rounds.
void settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
  }
}

// A shown field view of the game's own tile set, its engine, and a fake
// shell that records the slot of every cell beside it.
class FieldRepaintTest : public ::testing::Test {
protected:
  void open(int pole, int cell) {
    shell = std::make_unique<FakeShell>(pole, cell);
    QString error;
    ASSERT_TRUE(tiles.load(ZARN_SOURCE_DATA_DIR "/zarn9.bmp", 9, cell, error))
        << error.toStdString();
    view.resizeField(polePixels(pole, cell), cell);
    view.show();
    field = std::make_unique<test::ViewField>(tiles, view, shell.get());
    const GamePorts shellPorts = shell->gamePorts();
    // The engine draws through the real view, and all its other ports are the fake shell's. The
    // fixed seed makes every run play the same game.
    engine = std::make_unique<Engine>(GamePorts{*field, shellPorts.panel, shellPorts.clocks,
                                                shellPorts.sound, shellPorts.windows,
                                                shellPorts.switches},
                                      Board{pole, cell}, 7u);
    engine->prepareStart();
    engine->prepareBoard();
    settle();
    // Installed only after the first full paint has settled, so that one is not counted. Qt
    // removes the filter of an earlier open() when its counter is destroyed.
    counter = std::make_unique<PaintCounter>(cell);
    view.installEventFilter(counter.get());
  }

  // Repaints the picture the rules gave every cell, tile by tile, from the
  // shell's record: what the view's picture must be, pixel for pixel.
  QImage expectedPicture(int pole, int cell) const {
    QImage picture(polePixels(pole, cell), polePixels(pole, cell), QImage::Format_RGB32);
    picture.fill(Qt::black);
    FieldView reference;
    reference.resizeField(picture.width()); // no cells: every draw copies
    // The shell's record is by column and row, which become x and y once multiplied by the cell
    // size.
    for (int row = 0; row < pole; ++row) {
      for (int column = 0; column < pole; ++column) {
        reference.drawTile(tiles.tile(shell->slotAt(column, row)), column * cell, row * cell);
      }
    }
    return reference.picture();
  }

  TileSet tiles;
  FieldView view;
  std::unique_ptr<FakeShell> shell;
  std::unique_ptr<test::ViewField> field;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PaintCounter> counter;
};

TEST_F(FieldRepaintTest, AStepRepaintsAtMostFourCellsWhateverTheSnakesLength) {
  const SnakeCourse course(Board{100, 9});
  for (const int length : {3, 200, 2000}) {
    SCOPED_TRACE(length);
    open(100, 9);
    ASSERT_TRUE(course.laySnake(*engine, length));
    settle();
    // Long enough to turn on the course's corners more than once.
    for (int tick = 0; tick < 250; ++tick) {
      SCOPED_TRACE(tick);
      // The key goes in before the tick, so the turn is part of the step being measured.
      if (const auto key = course.steer(*engine)) {
        engine->steer(*key);
      }
      counter->cells = 0;
      engine->gameClockTick();
      settle();
      // The lower bound matters as well: a view that painted nothing would pass the upper one.
      EXPECT_GE(counter->cells, 2) << "the head and the cell it left";
      EXPECT_LE(counter->cells, 4);
    }
    // The snake has neither grown nor shrunk on the way, so the counts do belong to this length.
    EXPECT_EQ(engine->state().TailIdx + 1, length);
    EXPECT_EQ(view.picture(), expectedPicture(100, 9)) << "the skipped draws lost nothing";
  }
}

TEST_F(FieldRepaintTest, OnlyATileThatChangesACellIsDrawnAndRepainted) {
  open(30, 9);
  const QImage& floor = tiles.tile(tiles::Floor);
  const QImage& food = tiles.tile(tiles::Food);
  QImage reloadedFood = food.copy(); // a new tile set, one pixel changed
  reloadedFood.setPixel(0, 0, 0xff123456);
  struct Case {
    const char* what;
    const QImage* tile;
    int x;
    int y;
    int cells;
  };
  // The cases run in order on one picture, each starting from what the one before left. The tile
  // at 13 covers pixels 13 to 21 and so parts of the cells 9 to 17 and 18 to 26 in both
  // directions, yet its area is that of one cell.
  const Case cases[] = {
      {"food on the floor", &food, 9, 9, 1},
      {"the same food again", &food, 9, 9, 0},
      {"a tile of a reloaded set", &reloadedFood, 9, 9, 1},
      {"the floor back", &floor, 9, 9, 1},
      {"floor on the floor", &floor, 9, 9, 0},
      {"a tile across four cells, a cell's area", &food, 13, 13, 1},
      {"floor on a cell it covered part of", &floor, 9, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    counter->cells = 0;
    view.drawTile(*c.tile, c.x, c.y);
    settle();
    EXPECT_EQ(counter->cells, c.cells);
    EXPECT_EQ(view.picture().pixel(c.x, c.y), c.tile->pixel(0, 0));
  }
  // The tile drawn at 13 has its pixel 8 at 21, outside the cell 9 to 17 that the floor was drawn
  // over afterwards.
  EXPECT_EQ(view.picture().pixel(21, 21), food.pixel(8, 8)) << "the part floor did not cover";
}

TEST_F(FieldRepaintTest, ASlotIsRememberedOnlyUntilSomethingElseIsDrawnOnItsCell) {
  open(30, 9);
  const QImage& food = tiles.tile(tiles::Food);
  const QImage& floor = tiles.tile(tiles::Floor);
  struct Case {
    const char* what;
    int slot; // -1: drawn as a picture, without its slot
    const QImage* tile;
    int x;
    int cells;
  };
  // Order matters here too. If the floor drawn as a picture left the slot remembered, the food's
  // slot after it would look unchanged, be skipped, and leave the floor showing.
  const Case cases[] = {
      {"food by its slot", tiles::Food, &food, 9, 1},
      {"the same slot again", tiles::Food, &food, 9, 0},
      {"floor as a picture", -1, &floor, 9, 1},
      {"the food's slot once more", tiles::Food, &food, 9, 1},
      {"floor across the cell's corner", -1, &floor, 13, 1},
      {"the food's slot after that", tiles::Food, &food, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    counter->cells = 0;
    if (c.slot < 0) {
      view.drawTile(*c.tile, c.x, c.x);
    } else {
      view.drawTile(c.slot, *c.tile, c.x, c.x);
    }
    settle();
    EXPECT_EQ(counter->cells, c.cells);
    // For the tile at 13 this is pixel 17, the last one of the cell at 9, so the check shows that
    // the cell's corner was really covered.
    EXPECT_EQ(view.picture().pixel(c.x + 4, c.x + 4), c.tile->pixel(4, 4));
  }
}

TEST_F(FieldRepaintTest, ANewFieldDrawsEveryCellAgain) {
  open(30, 9);
  // The size is the same as before, but the picture starts anew. Had the view kept its memory of
  // the cells, it would skip tiles it takes for unchanged and leave gaps.
  view.resizeField(polePixels(30, 9), 9);
  engine->prepareStart();
  engine->prepareBoard();
  EXPECT_EQ(view.picture(), expectedPicture(30, 9))
      << "the tiles the old picture showed are copied again";
}

} // namespace
} // namespace zarn
