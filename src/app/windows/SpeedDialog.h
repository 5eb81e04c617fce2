#pragma once

#include <QDialog>

#include "game/GameLimits.h"

class QLabel;
class QPushButton;
class QSlider;

namespace zarn {

// The speed dialog: any game clock interval from 20 to 300 ms on a scale,
// fast on the left. It only reports the choice; the caller sets the clock and
// stores the speed.
class SpeedDialog : public QDialog {
  Q_OBJECT

public:
  static constexpr int MinInterval = MinDialogSpeed;
  static constexpr int MaxInterval = MaxDialogSpeed;

  explicit SpeedDialog(QWidget* parent = nullptr);

  void applyLanguage(bool russian);

  // The interval the scale shows when the dialog is next shown; one outside
  // the scale shows as its nearer end.
  void setInterval(int milliseconds) { interval_ = milliseconds; }
  // The scale's value: the chosen interval once the dialog was accepted.
  int value() const;

  QSlider* Scale = nullptr;
  QLabel* ScaleValue = nullptr;
  QLabel* RightName = nullptr; // names of the presets under the scale
  QLabel* MiddleName = nullptr;
  QLabel* LeftName = nullptr;
  QLabel* LeftEnd = nullptr; // "fast" and "slow" at the ends
  QLabel* RightEnd = nullptr;
  QLabel* RightMark = nullptr; // marks of the presets on the scale
  QLabel* LeftMark = nullptr;
  QLabel* MiddleMark = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

public slots:
  void sliderMoved(int position);
  void okClicked() { accept(); }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void becameActive();

  int interval_ = DefaultSpeed;
};

} // namespace zarn
