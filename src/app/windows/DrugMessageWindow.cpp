#include "app/windows/DrugMessageWindow.h"
#include "app/widgets/Fonts.h"
#include "app/widgets/WindowFrame.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>

namespace zarn {

DrugMessageWindow::DrugMessageWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("FormMesWarn");
  // A title bar without any button: no close box to end the wait early.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle("Warming");
  setFixedSize(242, 48);
  keepFixedSize(*this);
  QFont face = designFont("MS Sans Serif", 11);
  setFont(face);
  if (const QScreen* screen = this->screen()) {
    const QPoint centre = screen->availableGeometry().center();
    move(centre.x() - width() / 2, centre.y() - height() / 2);
  }

  Message = new QLabel(this);
  Message->setObjectName("Label1");
  Message->setGeometry(64, 8, 169, 33);
  Message->setWordWrap(true);
  Message->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Countdown.setInterval(ShowMilliseconds);
  connect(&Countdown, &QTimer::timeout, this, &DrugMessageWindow::countDown);
}

int DrugMessageWindow::showMessage(const QString& text) {
  message_ = text;
  return exec();
}

void DrugMessageWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window coming back from the window system is not a new showing.
  if (!event->spontaneous()) {
    aboutToShow();
  }
}

void DrugMessageWindow::aboutToShow() {
  Message->setText(message_);
  Countdown.start();
}

void DrugMessageWindow::countDown() {
  Countdown.stop();
  QDialog::done(QDialog::Rejected);
}

void DrugMessageWindow::keyPressEvent(QKeyEvent* event) {
  // Swallowed here, so that neither Escape nor a steering key reaches
  // anything else while the message is up.
  event->accept();
}

} // namespace zarn
