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

  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(64, 8, 169, 33);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Timer1.setInterval(ShowMilliseconds);
  connect(&Timer1, &QTimer::timeout, this, &DrugMessageWindow::countDown);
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
  Label1->setText(message_);
  Timer1.start();
}

void DrugMessageWindow::countDown() {
  Timer1.stop();
  QDialog::done(QDialog::Rejected);
}

void DrugMessageWindow::keyPressEvent(QKeyEvent* event) {
  // Swallowed here, so that neither Escape nor a steering key reaches
  // anything else while the message is up.
  event->accept();
}

} // namespace zarn
