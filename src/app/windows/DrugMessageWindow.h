#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

class QLabel;

namespace zarn {

// The drug message: a small window without buttons that holds the game for
// three seconds and then closes itself. Nothing the player does closes it
// sooner, and the keys pressed meanwhile stay with it.
class DrugMessageWindow : public QDialog {
  Q_OBJECT

public:
  static constexpr int ShowMilliseconds = 3000;

  explicit DrugMessageWindow(QWidget* parent = nullptr);

  // Shows `text` modally; returns when the window's own timer has closed it.
  int showMessage(const QString& text);

  // Only the window's timer closes it.
  void reject() override {}

  QLabel* Message = nullptr;
  QTimer Countdown;

public slots:
  void countDown();

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void aboutToShow();

  QString message_;
};

} // namespace zarn
