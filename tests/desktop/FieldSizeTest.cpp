// The window around the field as the board is built again and again: its
// size follows the field both ways, and what it shows of the field is the
// field, from its top-left corner.
#include <QImage>
#include <QScreen>
#include <QTest>

#include <fstream>

#include "DesktopFixture.h"
#include "app/field/FieldView.h"
#include "board/BoardGeometry.h"
#include "game/TileSlots.h"
#include "settings/FieldSetup.h"

namespace zarn {
namespace {

class FieldSizeTest : public test::DesktopTest {
protected:
  std::unique_ptr<MainWindow> openWith(const std::string& ini) {
    std::ofstream(folder.path() / "Zarn.ini") << "[options]\n" << ini;
    auto w = open();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
  }

  // What the window shows of one field cell, in the field's own pixels.
  static QImage shownCell(MainWindow& w, int column, int row) {
    const int cell = w.engine().board().RealCell;
    const QImage shown = w.Field->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int zoom = w.Field->zoom();
    QImage out(cell, cell, QImage::Format_RGB32);
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < cell; ++x) {
        out.setPixel(x, y, shown.pixel((column * cell + x) * zoom, (row * cell + y) * zoom));
      }
    }
    return out;
  }

  static QImage tile(MainWindow& w, int slot) {
    return w.tileSet().tile(slot).convertToFormat(QImage::Format_RGB32);
  }

  // The window at the field's own size: the field unscaled at the client's
  // top left, the panel beside it, and the border where the field ends.
  static void expectOwnSize(MainWindow& w, int cells, int cell) {
    const int side = cells * cell;
    QTest::qWait(50);
    EXPECT_EQ(w.Field->zoom(), 1);
    EXPECT_EQ(w.Field->geometry(), QRect(0, 0, side, side));
    EXPECT_EQ(w.centralWidget()->size(), QSize(side + SidePanelWidth, std::max(side, 281)));
    const QSize around = w.frameGeometry().size() - w.centralWidget()->size();
    EXPECT_EQ(w.frameGeometry().size(), w.centralWidget()->size() + around);
    EXPECT_EQ(shownCell(w, 0, 0), tile(w, tiles::BottomRightCorner)) << "top-left corner";
    EXPECT_EQ(shownCell(w, cells - 1, 0), tile(w, tiles::BottomLeftCorner)) << "top-right corner";
    EXPECT_EQ(shownCell(w, 0, cells - 1), tile(w, tiles::TopRightCorner)) << "bottom-left corner";
    EXPECT_EQ(shownCell(w, cells - 1, 1), tile(w, tiles::VerticalEdge)) << "right edge";
  }
};

TEST_F(FieldSizeTest, TheWindowFollowsTheFieldBothWays) {
  struct Case {
    const char* what;
    int cells;
    int percent;
  };
  const Case cases[] = {
      {"grown", 40, 100},
      {"shrunk below the start", 20, 100},
      {"back to the start", 30, 100},
      {"shrunk a lot", 15, 100},
      {"larger cells", 15, 300},
      {"back", 30, 100},
  };
  for (const char* start : {"PoleSquatre=30\n", "PoleSquatre=40\n", "PoleSquatre=35\n"}) {
    SCOPED_TRACE(start);
    auto w = openWith(start);
    const QSize around = w->frameGeometry().size() - w->centralWidget()->size();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ASSERT_FALSE(w->program().applyFieldSetup({c.cells, c.percent, 0}, false));
      ASSERT_TRUE(w->program().buildBoard());
      const int cell = 9 * c.percent / 100;
      expectOwnSize(*w, c.cells, cell);
      EXPECT_EQ(w->frameGeometry().size() - w->centralWidget()->size(), around);
    }
  }
}

TEST_F(FieldSizeTest, NoPartOfAClosedGateShowsAtAnyCellSize) {
  for (const int cell : {9, 18, 20, 27, 40}) {
    SCOPED_TRACE(cell);
    auto w = openWith("PoleSquatre=20\nRealCell=" + std::to_string(cell) + "\n");
    ASSERT_EQ(w->engine().board().RealCell, cell);
    const QImage corner = tile(*w, tiles::BottomRightCorner);
    const QImage edge = tile(*w, tiles::HorizontalEdge);
    const QImage side = tile(*w, tiles::VerticalEdge);
    const auto expectBorder = [&] {
      EXPECT_EQ(shownCell(*w, 0, 0), corner);
      EXPECT_EQ(shownCell(*w, 1, 0), edge);
      EXPECT_EQ(shownCell(*w, 2, 0), edge);
      EXPECT_EQ(shownCell(*w, 0, 1), side);
    };
    {
      SCOPED_TRACE("at the start");
      expectBorder();
    }
    // Another cell size, built while the gate is closed.
    for (const int percent : {100, 300, 100}) {
      SCOPED_TRACE(percent);
      ASSERT_FALSE(w->program().applyFieldSetup({20, percent, 0}, false));
      ASSERT_TRUE(w->program().buildBoard());
      QTest::qWait(20);
      EXPECT_EQ(w->engine().state().ExitX, -w->engine().board().RealCell);
      EXPECT_EQ(w->engine().state().ExitY, -2 * w->engine().board().RealCell);
      EXPECT_EQ(shownCell(*w, 0, 0), tile(*w, tiles::BottomRightCorner));
      EXPECT_EQ(shownCell(*w, 1, 0), tile(*w, tiles::HorizontalEdge));
    }
  }
}

} // namespace
} // namespace zarn
