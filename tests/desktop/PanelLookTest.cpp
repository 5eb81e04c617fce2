// The side panel and the about box on any desktop: pictures that stay
// crisp at any device pixel ratio, and the design's colours under any palette.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QSet>

#include <cmath>

#include "DesktopFixture.h"
#include "app/windows/TAboutBox.h"

namespace zarn {
namespace {

QSet<QRgb> colours(const QImage& image) {
  QSet<QRgb> found;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      found.insert(image.pixel(x, y));
    }
  }
  return found;
}

using PanelLookTest = test::DesktopTest;

// Run at the device pixel ratios 1, 1.5 and 2 (QT_SCALE_FACTOR, see CMakeLists.txt).
TEST_F(PanelLookTest, PicturesScaleNearestNeighbour) {
  auto w = open();
  w->show();
  TAboutBox& about = w->aboutBox();
  about.show();
  std::vector<PixelPicture*> pictures{w->IHeadU, w->ILong, w->Anim, about.Image1};
  pictures.insert(pictures.end(), w->LegendImages.begin(), w->LegendImages.end());
  for (PixelPicture* picture : pictures) {
    SCOPED_TRACE(picture->objectName().toStdString());
    const QImage one = picture->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_GT(colours(one).size(), 1) << "a picture to look at";
    const qreal ratio = picture->devicePixelRatioF();
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QSize device = (QSizeF(picture->size()) * ratio).toSize();
    ASSERT_EQ(shown.size(), device) << "ratio " << ratio;
    if (ratio == std::floor(ratio)) {
      EXPECT_EQ(shown, one.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation))
          << "ratio " << ratio;
    }
    // At 1.5 the blocks are one or two pixels wide, but no colour is mixed.
    EXPECT_TRUE(colours(one).contains(colours(shown))) << "ratio " << ratio;
  }
}

} // namespace
} // namespace zarn
