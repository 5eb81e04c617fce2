/*
 * Lets the player pick a clock interval on a slider. setInterval() only stores a number, which
 * becameActive() puts on the slider at each fresh showing; value() reads the slider, not the
 * stored number. Neither button writes interval_, so a caller that wants the choice to reappear
 * must pass it in again. The number above the scale follows the slider through sliderMoved().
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
  // The size is a placeholder; adjustSize() replaces it once the text is in place.
  label->setGeometry(left, top, 1, 1);
  QPalette pen = label->palette();
  pen.setColor(QPalette::WindowText, colour);
  label->setPalette(pen);
  label->adjustSize();
  return label;
}

// A QLabel outside a layout keeps its size when its text changes, so a label created empty would
// cut off its caption without the second call.
void setLabelText(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}

} // namespace

SpeedDialog::SpeedDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FormVel");
  frameToolDialog(*this, 201, 96);
  setFont(sansSerif(11));

  TrackBar1 = new QSlider(Qt::Horizontal, this);
  TrackBar1->setObjectName("TrackBar1");
  // As wide as the window, so the handle stays inside it at either end.
  TrackBar1->setGeometry(0, 20, 201, 29);
  // The range is set before valueChanged is connected. It lifts the slider's initial 0 to
  // MinInterval, and that signal would otherwise reach sliderMoved() while LabVel is still null.
  TrackBar1->setRange(MinInterval, MaxInterval);
  TrackBar1->setSingleStep(1);
  TrackBar1->setPageStep(2);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setTickInterval(50);
  connect(TrackBar1, &QSlider::valueChanged, this, &SpeedDialog::sliderMoved);

  LabVel = new QLabel(this);
  LabVel->setObjectName("LabVel");
  LabVel->setGeometry(83, 5, 25, 16);
  LabVel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  LabVel->setFont(sansSerif(13, true));
  QPalette navy = LabVel->palette();
  navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
  LabVel->setPalette(navy);

  const QColor aqua(0x00, 0xFF, 0xFF);
  Label4 = textLabel(this, "Label4", 8, 8, aqua);
  Label5 = textLabel(this, "Label5", 144, 8, aqua);

  const QColor yellow(0xFF, 0xFF, 0x00);
  Label3 = textLabel(this, "Label3", 9, 56, yellow);
  Label2 = textLabel(this, "Label2", 46, 56, yellow);
  Label1 = textLabel(this, "Label1", 97, 56, yellow);
  // These labels are still empty; applyLanguage() sizes them again with this font when it sets
  // their texts.
  for (QLabel* preset : {Label1, Label2, Label3}) {
    preset->setFont(sansSerif(8));
  }

  const QColor red(0xFF, 0x00, 0x00);
  // From left to right the marks Label7, Label8 and Label6 go with the names Label3, Label2 and
  // Label1, so the numbers do not pair up.
  Label7 = textLabel(this, "Label7", 31, 43, red, "|");
  Label8 = textLabel(this, "Label8", 64, 43, red, "|");
  Label6 = textLabel(this, "Label6", 95, 43, red, "|");

  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(22, 72, 65, 22);
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &SpeedDialog::okClicked);

  BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setGeometry(118, 72, 65, 22);
  // Cancelling leaves the slider where it was dragged, so value() means a choice only after the
  // dialog was accepted.
  connect(BitBtn2, &QPushButton::clicked, this, &SpeedDialog::reject);
}

void SpeedDialog::applyLanguage(bool russian) {
  setWindowTitle(uiQText(Text::SpeedTitle, russian));
  const std::pair<QLabel*, Text> labels[] = {{Label1, Text::SpeedBzzz},
                                             {Label2, Text::SpeedStepByStep},
                                             {Label3, Text::SpeedMeteor},
                                             {Label4, Text::SpeedFast},
                                             {Label5, Text::SpeedSlow}};
  for (const auto& [label, text] : labels) {
    setLabelText(label, uiQText(text, russian));
  }
}

int SpeedDialog::value() const {
  return TrackBar1->value();
}

void SpeedDialog::sliderMoved(int position) {
  LabVel->setText(QString::number(position));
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
  TrackBar1->setValue(interval_);
  // setValue() emits nothing when the value is unchanged, so the number is written directly;
  // otherwise it would stay blank if the slider already held the interval. Reading the slider back
  // shows the clamped value: 500 appears as 300.
  sliderMoved(TrackBar1->value());
  TrackBar1->setFocus();
}

} // namespace zarn
