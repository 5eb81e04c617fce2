// The field on screens of any scale: every cell the same whole number of
// device pixels, every tile pixel a square block. Run at device pixel ratios
// 1, 1.25, 1.5 and 2 (QT_SCALE_FACTOR, see CMakeLists.txt).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPixmap>
#include <QTest>

#include "RegisteredRatio.h"
#include "app/field/FieldView.h"
#include "board/BoardGeometry.h"

namespace zarn {
namespace {

constexpr int Cell = 9;
constexpr int Cells = 30;

// A tile whose every pixel has its own colour, with `tone` in the blue so
// that neighbouring cells differ too.
QImage patternTile(int tone) {
  QImage tile(Cell, Cell, QImage::Format_RGB32);
  for (int y = 0; y < Cell; ++y) {
    for (int x = 0; x < Cell; ++x) {
      tile.setPixel(x, y, qRgb(x * 28, y * 28, tone));
    }
  }
  return tile;
}

// Records the area of every paint the view receives.
class PaintWatch : public QObject {
public:
  QRegion painted;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      painted += static_cast<QPaintEvent*>(event)->region();
    }
    return QObject::eventFilter(watched, event);
  }
};

class FieldScaleTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Before anything is drawn: a run registered for a ratio has it.
    if (const std::optional<double> ratio = test::registeredRatio()) {
      ASSERT_EQ(view.devicePixelRatioF(), *ratio) << "QT_SCALE_FACTOR did not take effect";
    }
    view.resizeField(Cells * Cell, Cell);
    for (int row = 0; row < Cells; ++row) {
      for (int column = 0; column < Cells; ++column) {
        view.drawTile((row + column) % 2, (row + column) % 2 == 0 ? even : odd, column * Cell,
                      row * Cell);
      }
    }
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  }

  // Every device pixel of the shown field against the picture pixel it
  // should show: the first that differs, or an empty string.
  std::string firstMismatch() {
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int zoom = view.zoom();
    const int side = Cells * Cell * zoom;
    if (shown.width() < side || shown.height() < side) {
      return "shown " + std::to_string(shown.width()) + " wide for " + std::to_string(side);
    }
    const QImage& picture = view.picture();
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        if (shown.pixel(x, y) != picture.pixel(x / zoom, y / zoom)) {
          return "device pixel " + std::to_string(x) + ", " + std::to_string(y);
        }
      }
    }
    return {};
  }

  const QImage even = patternTile(0);
  const QImage odd = patternTile(255);
  FieldView view;
};

TEST_F(FieldScaleTest, EveryCellIsTheSameWholeNumberOfDevicePixels) {
  const double ratio = view.devicePixelRatioF();
  EXPECT_EQ(view.zoom(), normalZoom(ratio));
  EXPECT_EQ(view.width(), shownSide(Cells * Cell, view.zoom(), ratio));
  EXPECT_EQ(firstMismatch(), "") << "ratio " << ratio << ", zoom " << view.zoom();
}

TEST_F(FieldScaleTest, AZoomedFieldIsBlocksOfWholeDevicePixels) {
  for (const int zoom : {3, 1}) {
    view.setZoom(zoom);
    EXPECT_EQ(view.zoom(), zoom);
    EXPECT_EQ(firstMismatch(), "") << "zoom " << zoom << " at ratio " << view.devicePixelRatioF();
  }
}

TEST_F(FieldScaleTest, ANewTileRepaintsItsWholeZoomedCell) {
  view.setZoom(3);
  QApplication::processEvents();
  PaintWatch watch;
  view.installEventFilter(&watch);
  view.drawTile(1, odd, 4 * Cell, 6 * Cell); // an even cell
  view.flush(true);
  view.removeEventFilter(&watch);
  // The cell's logical rectangle, rounded outward to whole pixels.
  const double scale = 3 / view.devicePixelRatioF();
  const QRect cell(QPoint(static_cast<int>(4 * Cell * scale), static_cast<int>(6 * Cell * scale)),
                   QPoint(static_cast<int>(std::ceil(5 * Cell * scale)) - 1,
                          static_cast<int>(std::ceil(7 * Cell * scale)) - 1));
  EXPECT_EQ(watch.painted.intersected(cell), QRegion(cell));
  EXPECT_EQ(firstMismatch(), "");
}

} // namespace
} // namespace zarn
