// The side panel and the about box on any desktop: pictures that stay
// crisp at any device pixel ratio, and the panel's own colours under any palette.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QSet>
#include <QToolButton>

#include <cmath>
#include <vector>

#include "DesktopFixture.h"
#include "RegisteredRatio.h"
#include "app/widgets/ScoreLabel.h"
#include "app/windows/AboutDialog.h"
#include "app/windows/SidePanel.h"

namespace zarn {
namespace {

// Gathers the distinct pixel values, so that pictures of different sizes can be compared by the
// colours in them alone. An empty image gives an empty set.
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
  // Without a registered ratio this check is skipped and the pictures are judged at whatever ratio
  // the desktop has.
  if (const std::optional<double> ratio = test::registeredRatio()) {
    ASSERT_EQ(w->devicePixelRatioF(), *ratio) << "QT_SCALE_FACTOR did not take effect";
  }
  w->show();
  AboutDialog& about = w->aboutBox();
  about.show();
  std::vector<PixelPicture*> pictures{w->Panel->IHeadU, w->Panel->ILong, w->Panel->Anim,
                                      about.Image1};
  pictures.insert(pictures.end(), w->Panel->LegendImages.begin(), w->Panel->LegendImages.end());
  for (PixelPicture* picture : pictures) {
    SCOPED_TRACE(picture->objectName().toStdString());
    // Both sides go to RGB32 because images in different formats do not compare equal even where
    // they look the same.
    const QImage one = picture->image().convertToFormat(QImage::Format_RGB32);
    // A picture of a single colour would pass the checks below even if it were smoothed, so at
    // least two colours are required.
    ASSERT_GT(colours(one).size(), 1) << "a picture to look at";
    const qreal ratio = picture->devicePixelRatioF();
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Widget sizes are in device independent pixels, while the grabbed image is in device pixels.
    // A side of 25 at ratio 1.5 gives 37.5, which rounds to 38.
    const QSize device = (QSizeF(picture->size()) * ratio).toSize();
    ASSERT_EQ(shown.size(), device) << "ratio " << ratio;
    // True for whole ratios only: 2.0 equals its floor, 1.5 does not (1.0). At a whole ratio each
    // source pixel becomes a block of equal size, 2x2 at ratio 2, so the result can be compared
    // pixel by pixel. At a fraction the block widths depend on rounding, and only the set of
    // colours is checked.
    if (ratio == std::floor(ratio)) {
      EXPECT_EQ(shown, one.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation))
          << "ratio " << ratio;
    }
    // At 1.5 the blocks are one or two pixels wide, but no colour is mixed.
    EXPECT_TRUE(colours(one).contains(colours(shown))) << "ratio " << ratio;
  }
}

TEST_F(PanelLookTest, TheAboutBoxNamesTheFeaturesAndTheirTextFits) {
  auto w = open();
  AboutDialog& about = w->aboutBox();
  for (const bool russian : {true, false}) {
    SCOPED_TRACE(russian ? "Russian" : "English");
    about.applyLanguage(russian);
    const QString text = about.Comments->text();
    // Some of the Russian entries are word stems, so the text may use the words in any case or
    // number.
    for (const char* feature :
         russian ? std::vector<const char*>{"уровн", "игра дня", "запис", "геймпад", "весь экран"}
                 : std::vector<const char*>{"levels", "daily game", "recorded", "game pads",
                                            "full screen"}) {
      EXPECT_TRUE(text.contains(QString::fromUtf8(feature))) << feature;
    }
    // The rectangle passed in sets the width to wrap at, but the result may grow beyond its
    // height. Text too long for the label therefore shows up as a needed height above the label's
    // own.
    const QRect needed = about.Comments->fontMetrics().boundingRect(
        QRect(QPoint(0, 0), about.Comments->size()), Qt::TextWordWrap | Qt::AlignLeft, text);
    EXPECT_LE(needed.height(), about.Comments->height()) << text.toStdString();
    EXPECT_LE(needed.width(), about.Comments->width());
    EXPECT_FALSE(about.Comments->geometry().intersects(about.BtnClose->geometry()));
    EXPECT_TRUE(about.rect().contains(about.Comments->geometry()));
  }
}

// A dark desktop palette, as dark themes give.
QPalette darkPalette() {
  // The two constructor colours are the button and the window; Qt derives the other roles from
  // them, and the lines below replace those that matter here.
  QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x20, 0x20, 0x20));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::ButtonText, Qt::white);
  dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
  // Light and Dark are the roles that Qt draws bevels with.
  dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
  dark.setColor(QPalette::Dark, QColor(0x10, 0x10, 0x10));
  return dark;
}

// The application palette is shared by the whole process. It is saved as the fixture is built,
// before a test body can change it, and put back in TearDown, which also runs after a fatal
// assertion.
class DarkPaletteTest : public test::DesktopTest {
protected:
  void TearDown() override { QApplication::setPalette(saved_); }
  QPalette saved_ = QApplication::palette();
};

TEST_F(DarkPaletteTest, PanelKeepsTheDesignsColours) {
  const QColor face(0xc0, 0xc0, 0xc0);
  for (const bool darkFirst : {true, false}) {
    SCOPED_TRACE(darkFirst ? "dark from the start" : "dark once running");
    // The first pass leaves the dark palette set, so the second must restore the saved one before
    // its window is built. Only then does the dark palette reach a window that is already shown.
    QApplication::setPalette(darkFirst ? darkPalette() : saved_);
    auto w = open();
    w->show();
    QApplication::setPalette(darkPalette());
    const QImage panel = w->Panel->grab().toImage();
    // Blank spots of the panel (between the bevels, between the length bevel
    // and the animation) and of the legend.
    EXPECT_EQ(panel.pixelColor(50, 36), face);
    EXPECT_EQ(panel.pixelColor(50, 146), face);
    EXPECT_EQ(w->Panel->PanelHelp->grab().toImage().pixelColor(4, 116), face);
    EXPECT_EQ(w->centralWidget()->palette().color(QPalette::Window), face);
    const std::pair<QLabel*, QColor> texts[] = {
        {w->Panel->LegendLabels[4], Qt::black},
        {w->Panel->LegendLabels[5], QColor(0, 0, 0x80)},
        {w->Panel->LabelLength, QColor(0, 0, 0xff)},
        {w->Panel->Lives, QColor(0, 0xff, 0)},
        {w->Panel->Score, QColor(0xff, 0, 0)},
    };
    // Asking each label for its foreground role reads the colour its text is really painted with,
    // whichever palette role that is.
    for (const auto& [label, colour] : texts) {
      EXPECT_EQ(label->palette().color(label->foregroundRole()), colour)
          << label->objectName().toStdString();
    }
    // And the text is drawn in it: the "Exit" line shows navy pixels on the face.
    const QImage exit = w->Panel->LegendLabels[5]->grab().toImage();
    // Membership is tested rather than the exact set, because smoothed glyph edges may add shades
    // between navy and the face colour.
    const QSet<QRgb> shown = colours(exit);
    EXPECT_TRUE(shown.contains(QColor(0, 0, 0x80).rgb()));
    EXPECT_TRUE(shown.contains(face.rgb()));
  }
}

} // namespace
} // namespace zarn
