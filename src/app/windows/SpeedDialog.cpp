/*
 * Lets the player choose a clock interval on a slider, with the number shown above it. The caller
 * sets the interval, shows the dialog and reads value() once it was accepted. Each new showing
 * passes through showEvent() to becameActive(), which puts interval_ back on the slider, so
 * movements from a cancelled run are forgotten. The title and the names of the ends and presets
 * are empty until applyLanguage() runs.
 */
#include "app/windows/SpeedDialog.h"
#include "app/widgets/Fonts.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QStyle>

#include <utility>

#include "app/widgets/DialogFrame.h"
#include "app/widgets/QtText.h"

namespace zarn {
namespace {

QFont sansSerif(int pixelSize, bool bold = false) {
  return designFont("MS Sans Serif", pixelSize, bold);
}

// A label that sizes itself to its text, as the dialog's other labels do; only its
// top-left corner is fixed.
QLabel* textLabel(QWidget* parent, const char* name, int left, int top, const QColor& colour,
                  const QString& text = QString()) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  // The 1 by 1 size is only a start; adjustSize() below grows the label from this corner.
  label->setGeometry(left, top, 1, 1);
  QPalette pen = label->palette();
  pen.setColor(QPalette::WindowText, colour);
  label->setPalette(pen);
  label->adjustSize();
  return label;
}

// These labels are in no layout, so a new text alone would leave the old size and a longer one
// would be cut.
void setLabelText(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}

} // namespace

SpeedDialog::SpeedDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FormVel");
  frameToolDialog(*this, 201, 96);
  setFont(sansSerif(11));

  Scale = new QSlider(Qt::Horizontal, this);
  Scale->setObjectName("TrackBar1");
  // As wide as the window, so the handle stays inside it at either end.
  Scale->setGeometry(0, 20, 201, 29);
  Scale->setRange(MinInterval, MaxInterval);
  Scale->setSingleStep(1);
  Scale->setPageStep(2);
  Scale->setTickPosition(QSlider::TicksBelow);
  Scale->setTickInterval(50);
  // Connected after setRange(), which lifts the slider from 0 to MinInterval; connected earlier,
  // that change would call sliderMoved() while ScaleValue is still null.
  connect(Scale, &QSlider::valueChanged, this, &SpeedDialog::sliderMoved);

  ScaleValue = new QLabel(this);
  ScaleValue->setObjectName("LabVel");
  ScaleValue->setGeometry(83, 5, 25, 16);
  ScaleValue->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  ScaleValue->setFont(sansSerif(13, true));
  QPalette navy = ScaleValue->palette();
  navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
  ScaleValue->setPalette(navy);

  const QColor aqua(0x00, 0xFF, 0xFF);
  LeftEnd = textLabel(this, "Label4", 8, 8, aqua);
  RightEnd = textLabel(this, "Label5", 144, 8, aqua);

  const QColor yellow(0xFF, 0xFF, 0x00);
  LeftName = textLabel(this, "Label3", 9, 56, yellow);
  MiddleName = textLabel(this, "Label2", 46, 56, yellow);
  RightName = textLabel(this, "Label1", 97, 56, yellow);
  // The smaller font is set before any text arrives, because setLabelText() measures with the font
  // in force.
  for (QLabel* preset : {RightName, MiddleName, LeftName}) {
    preset->setFont(sansSerif(8));
  }

  const QColor red(0xFF, 0x00, 0x00);
  // The marks are plain characters at fixed places: a change to the slider's range or width does
  // not move them.
  LeftMark = textLabel(this, "Label7", 31, 43, red, "|");
  MiddleMark = textLabel(this, "Label8", 64, 43, red, "|");
  RightMark = textLabel(this, "Label6", 95, 43, red, "|");

  OkButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
  OkButton->setObjectName("BitBtn1");
  OkButton->setGeometry(22, 72, 65, 22);
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &SpeedDialog::okClicked);

  CancelButton =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
  CancelButton->setObjectName("BitBtn2");
  CancelButton->setGeometry(118, 72, 65, 22);
  connect(CancelButton, &QPushButton::clicked, this, &SpeedDialog::reject);
}

void SpeedDialog::applyLanguage(bool russian) {
  setWindowTitle(uiQText(Text::SpeedTitle, russian));
  const std::pair<QLabel*, Text> labels[] = {{RightName, Text::SpeedBzzz},
                                             {MiddleName, Text::SpeedStepByStep},
                                             {LeftName, Text::SpeedMeteor},
                                             {LeftEnd, Text::SpeedFast},
                                             {RightEnd, Text::SpeedSlow}};
  for (const auto& [label, text] : labels) {
    setLabelText(label, uiQText(text, russian));
  }
}

// After a cancel this still gives the slider's last position, so the caller has to look at the
// dialog's result first.
int SpeedDialog::value() const {
  return Scale->value();
}

void SpeedDialog::sliderMoved(int position) {
  ScaleValue->setText(QString::number(position));
}

void SpeedDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window coming back from the window system is not a new showing.
  if (!event->spontaneous()) {
    becameActive();
  }
}

void SpeedDialog::becameActive() {
  // The scale holds the value to its range.
  Scale->setValue(interval_);
  // setValue() emits nothing when the value stays the same, as on a second showing with an
  // unchanged interval, so the number is written directly as well.
  sliderMoved(Scale->value());
  // With the focus on the slider the arrow keys change the interval by 1 at once.
  Scale->setFocus();
}

} // namespace zarn
