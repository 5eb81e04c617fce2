#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <vector>

namespace zarn::test {

// While alive, answers every message box that comes up with `button` and
// keeps what it said. It looks from the event loop, so it also finds boxes
// shown by a modal call that has not returned yet.
class MessageBoxAnswer {
public:
  struct Seen {
    QString title;
    QString text;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The captions of its buttons, in the order the box holds them.
    QStringList buttons;
  };

  explicit MessageBoxAnswer(QMessageBox::StandardButton button) : button_(button) {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
    poll_.start();
  }

  std::vector<Seen> seen;

private:
  // About five seconds of looking: far more than any test waits for a box.
  static constexpr int MaxPolls = 1000;

  void look() {
    if (++polls_ > MaxPolls) {
      poll_.stop();
      return;
    }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      return;
    }
    QPushButton* preset = box->defaultButton();
    QStringList captions;
    for (const QAbstractButton* button : box->buttons()) {
      captions.push_back(button->text());
    }
    seen.push_back({box->windowTitle(), box->text(),
                    preset != nullptr ? box->standardButton(preset) : QMessageBox::NoButton,
                    captions});
    if (QAbstractButton* answer = box->button(button_)) {
      answer->click();
    } else {
      box->done(QMessageBox::NoButton);
    }
  }

  QMessageBox::StandardButton button_;
  QTimer poll_;
  int polls_ = 0;
};

} // namespace zarn::test
