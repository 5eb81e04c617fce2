/*
 * Builds the side panel at fixed pixel positions and paints its pictures from the current tile
 * set. The constructor makes all the controls; layOut() then places the panel, measures the
 * labels, has sidePanelPictures() compute the boxes and draws the tiles into them. The legend and
 * the session caption share one rectangle, and the animation lies partly beneath it.
 * startAnimation() hides the legend, and the movie's finished signal brings it back unless a
 * session caption is shown.
 */
#include "app/windows/SidePanel.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "app/field/TileSet.h"
#include "app/widgets/Fonts.h"
#include "app/widgets/PixelPicture.h"
#include "app/widgets/QtText.h"
#include "app/widgets/ScoreLabel.h"
#include "board/BoardGeometry.h"
#include "game/GameLimits.h"
#include "lang/Texts.h"

namespace zarn {

namespace {

// The panel's own colours, whatever the palette.
const QColor Red(0xff, 0x00, 0x00);
const QColor Lime(0x00, 0xff, 0x00);
const QColor Fuchsia(0xff, 0x00, 0xff);
const QColor Blue(0x00, 0x00, 0xff);
const QColor Yellow(0xff, 0xff, 0x00);
const QColor Navy(0x00, 0x00, 0x80);

// The parent owns the frame, so callers may ignore the returned pointer when they need nothing
// more from it.
QFrame* bevel(QWidget* parent, int x, int y, int w, int h, const QString& hint = {}) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::Panel);
  frame->setFrameShadow(QFrame::Sunken);
  frame->setGeometry(x, y, w, h);
  frame->setToolTip(hint);
  return frame;
}

// x counts from the parent's left edge and has to stay below 96: a label at 46 is 50 pixels wide.
// The height comes from the font, which is why the font is set before the geometry.
QLabel* panelLabel(QWidget* parent, const QString& text, int x, int y, const QString& family,
                   int pixelSize, bool bold, bool italic, const QColor& colour) {
  auto* label = new QLabel(text, parent);
  QFont font = designFont(family, pixelSize, bold, italic);
  label->setFont(font);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
  // Auto-sized in height by its font; as wide as the panel leaves room for.
  label->setGeometry(x, y, 96 - x, label->sizeHint().height());
  return label;
}

} // namespace

SidePanel::SidePanel(const QString& animation, QWidget* parent) : QFrame(parent) {
  setObjectName("Panel1");
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);

  // Each bevel is made before the controls inside it, because later siblings are stacked above
  // earlier ones; in the other order the frame would lie over the text.
  bevel(this, 3, 2, 92, 33);
  Score = new ScoreLabel("0", this);
  Score->setObjectName("LScore");
  Score->setGeometry(5, 2, 89, 32);
  Score->setAlignment(Qt::AlignCenter);
  QFont scoreFont = designFont("Arial", 27, true, true);
  scoreFont.setStrikeOut(true);
  Score->setFont(scoreFont);
  Score->setAutoFillBackground(true);
  QPalette scorePalette = Score->palette();
  scorePalette.setColor(QPalette::Window, Qt::black);
  scorePalette.setColor(QPalette::WindowText, Red);
  Score->setPalette(scorePalette);
  Score->setToolTip("Click here twice");
  connect(Score, &ScoreLabel::doubleClicked, this, &SidePanel::scoreDoubleClicked);

  bevel(this, 3, 38, 92, 52);
  IHeadU = new PixelPicture(this);
  // Only a starting position: layOut() sets the geometry of this picture and of ILong anew from
  // the labels and the tile size.
  IHeadU->setGeometry(22, 42, 17, 17);
  IHeadU->setObjectName("IHeadU");
  Lives = panelLabel(this, "x " + QString::number(StartLives), 46, 39, "Times New Roman", 19, true,
                     false, Lime);
  Lives->setObjectName("LHead");
  Lives->setToolTip("Lives");
  ILong = new PixelPicture(this);
  ILong->setGeometry(22, 66, 17, 17);
  ILong->setObjectName("ILong");
  Meals = panelLabel(this, "x 0", 46, 63, "Times New Roman", 19, true, false, Red);
  Meals->setObjectName("LLong");
  Meals->setToolTip("Eated");

  bevel(this, 3, 95, 92, 22, "Level");
  Level = panelLabel(this, "0 уровень", 18, 96, "Times New Roman", 16, false, false, Fuchsia);
  Level->setObjectName("Llev");
  // The mouse passes through the label to the bevel beneath, whose "Level" tooltip then shows for
  // the whole box. The two length labels do the same over Bevel4.
  Level->setAttribute(Qt::WA_TransparentForMouseEvents);
  Bevel4 = bevel(this, 3, 120, 92, 22, "Length");
  Bevel4->setObjectName("Bevel4");
  LabelLength = panelLabel(this, "длина", 15, 121, "Times New Roman", 16, false, true, Blue);
  LabelLength->setObjectName("LabelLength");
  LabelLength->setAttribute(Qt::WA_TransparentForMouseEvents);
  Length = panelLabel(this, "3", 65, 121, "Times New Roman", 16, true, false, Blue);
  Length->setObjectName("LabLon");
  // Replaces the geometry that panelLabel() gave: the number is aligned to the right in a box 24
  // wide, so it ends near x = 89 however many digits it has.
  Length->setGeometry(65, 121, 24, 19);
  Length->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Length->setAttribute(Qt::WA_TransparentForMouseEvents);

  // Which recording plays, in the legend's place: the legend is for the
  // player, who is not playing.
  Session = new QLabel(this);
  Session->setObjectName("Session");
  Session->setFrameShape(QFrame::Panel);
  Session->setFrameShadow(QFrame::Sunken);
  Session->setAutoFillBackground(true);
  Session->setAlignment(Qt::AlignCenter);
  Session->setWordWrap(true);
  Session->setFont(designFont("Arial", 11, false, false));
  QPalette sessionPalette = Session->palette();
  sessionPalette.setColor(QPalette::WindowText, Navy);
  Session->setPalette(sessionPalette);
  Session->hide();

  Anim = new PixelPicture(this);
  Anim->setObjectName("Anim");
  // Only the left edge and the size last. layOut() moves the picture to 8 pixels below Bevel4,
  // which is 120 + 22 + 8 = 150.
  Anim->setGeometry(2, 176, 96, 153);
  AnimMovie = new QMovie(animation, QByteArray(), this);
  Anim->follow(*AnimMovie);
  AnimMovie->jumpToFrame(0);
  // AnimStop: the legend comes back and the picture rests on its first frame.
  connect(AnimMovie, &QMovie::finished, this, [this] {
    // isHidden() tells whether the caption itself was hidden, whatever the state of the windows
    // around it; isVisible() would also be false while the panel is off screen.
    PanelHelp->setVisible(Session->isHidden());
    AnimMovie->jumpToFrame(0);
  });

  PanelHelp = new QFrame(this);
  PanelHelp->setObjectName("PanelHelp");
  PanelHelp->setFrameShape(QFrame::Panel);
  PanelHelp->setFrameShadow(QFrame::Sunken);
  PanelHelp->setGeometry(3, 232, 92, 121);
  PanelHelp->setAutoFillBackground(true); // the legend covers the resting animation
  const std::array<int, 6> tops{7, 25, 43, 61, 79, 95};
  const std::array<QColor, 6> colours{Red, Yellow, Fuchsia, Blue, Qt::black, Navy};
  for (std::size_t i = 0; i < LegendLabels.size(); ++i) {
    // The sixth label starts further right because its picture is two tiles wide.
    LegendLabels[i] = panelLabel(PanelHelp, {}, i == 5 ? 38 : 28, tops[i], "Times New Roman", 16,
                                 true, false, colours[i]);
    LegendLabels[i]->setObjectName(QString("Label%1").arg(i + 1));
    LegendImages[i] = new PixelPicture(PanelHelp);
    LegendImages[i]->setObjectName(QString("Image%1").arg(i + 1));
  }
  PanelHelp->raise();
}

// With a height of 400 and the legend 121 high, the legend's top is 400 - 10 - 121 = 269. The
// session caption follows it, so the two keep covering the same place.
void SidePanel::place(int left, int top, int height) {
  setGeometry(left, top, SidePanelWidth, height);
  PanelHelp->move(3, panelHelpTop(height, PanelHelp->height()));
  Session->setGeometry(PanelHelp->geometry());
}

void SidePanel::layOut(int left, int clientHeight, const TileSet& tiles) {
  place(left, 0, clientHeight);

  SidePanelLabels labels;
  // Tops and heights are read from the labels themselves, since their heights depend on the font
  // in use.
  labels.lHead = {Lives->y(), Lives->height()};
  labels.lLong = {Meals->y(), Meals->height()};
  for (std::size_t i = 0; i < LegendLabels.size(); ++i) {
    labels.legend[i] = {LegendLabels[i]->y(), LegendLabels[i]->height()};
  }
  const int realCell = tiles.cellSide();
  for (const PanelPictureLayout& picture : sidePanelPictures(labels, realCell)) {
    PixelPicture* target = nullptr;
    switch (picture.picture) {
    case PanelPicture::IHeadU:
      target = IHeadU;
      break;
    case PanelPicture::ILong:
      target = ILong;
      break;
    default:
      // The index is the distance from Image1, so Image3 gives 2. This relies on Image1 to Image6
      // being consecutive in the enumeration and on every other value having its own case above.
      target = LegendImages[static_cast<std::size_t>(static_cast<int>(picture.picture) -
                                                     static_cast<int>(PanelPicture::Image1))];
      break;
    }
    target->setGeometry(picture.box.left, picture.box.top, picture.box.width, picture.box.height);
    QImage image(picture.box.width, picture.box.height, QImage::Format_RGB32);
    // A new QImage has undefined pixels; the fill gives black wherever the tiles leave the box
    // uncovered.
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.drawImage(0, 0, tiles.tile(picture.slot));
    if (picture.secondSlot >= 0) {
      // The second tile starts one cell to the right, in a box that was made two cells wide for
      // it.
      painter.drawImage(realCell, 0, tiles.tile(picture.secondSlot));
    }
    // The painter must let go of the image before the image is handed on.
    painter.end();
    target->setImage(image);
  }
  Anim->move(2, animTop(Bevel4->y(), Bevel4->height()));
}

void SidePanel::applyLanguage(bool russian) {
  LabelLength->setText(uiQText(Text::PanelLength, russian));
  // The order is that of LegendLabels and so of the pictures beside them; the assertion below
  // checks only the count.
  constexpr Text legend[] = {Text::LegendFood,     Text::LegendAddLife, Text::LegendShorter,
                             Text::LegendAddScore, Text::LegendDeath,   Text::LegendExit};
  static_assert(std::size(legend) == std::tuple_size_v<decltype(LegendLabels)>,
                "a text for every label of the legend");
  for (std::size_t i = 0; i < LegendLabels.size(); ++i) {
    LegendLabels[i]->setText(uiQText(legend[i], russian));
  }
}

QLabel* SidePanel::caption(Label label) const {
  switch (label) {
  case Label::Score:
    return Score;
  case Label::Lives:
    return Lives;
  case Label::Meals:
    return Meals;
  case Label::Length:
    return Length;
  case Label::Level:
    return Level;
  }
  // Reached only by a value outside the enumeration, so callers get a label in every case.
  return Level;
}

void SidePanel::startAnimation() {
  // Without a readable movie nothing would ever finish, and the legend hidden below would not come
  // back.
  if (!AnimMovie->isValid()) {
    return;
  }
  // AnimStart: the animation takes the legend's place while it plays.
  PanelHelp->hide();
  // start() does nothing to a movie that is already running; stopping first makes it play from the
  // beginning.
  AnimMovie->stop();
  AnimMovie->start();
}

void SidePanel::showSession(const QString& caption) {
  Session->setText(caption);
  Session->setToolTip(caption);
  // The legend may have moved since the last caption, so its rectangle is taken anew.
  Session->setGeometry(PanelHelp->geometry());
  Session->setVisible(!caption.isEmpty());
  PanelHelp->setVisible(caption.isEmpty());
  // Session was created before Anim and would otherwise lie beneath it where they overlap.
  Session->raise();
}

} // namespace zarn
