// A bare Qt window that does on screen what a tick of the game does at the
// least: four cells of a 900 x 900 field repainted every SPEED ms. It is the
// floor the game's playing figure is held against (bench/play-cpu.sh).
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

class Field : public QWidget {
public:
  Field() : picture_(900, 900, QImage::Format_RGB32) {
    picture_.fill(Qt::black);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(picture_.size());
  }

  // Head, neck, tail and the cell the tail left, as a step of the snake.
  void step() {
    step_ = (step_ + 1) % 98;
    QPainter painter(&picture_);
    for (const int column : {step_, step_ + 1}) {
      const QRect head(column * 9, 450, 9, 9);
      const QRect tail(((column + 40) % 100) * 9, 540, 9, 9);
      painter.fillRect(head, (column & 1) != 0 ? Qt::green : Qt::darkGreen);
      painter.fillRect(tail, (column & 1) != 0 ? Qt::black : Qt::darkGreen);
      update(head);
      update(tail);
    }
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    for (const QRect& rect : event->region()) {
      painter.drawImage(rect, picture_, rect);
    }
  }

private:
  QImage picture_;
  int step_ = 0;
};

} // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  Field field;
  field.show();
  const char* speed = std::getenv("SPEED");
  QTimer clock;
  clock.setTimerType(Qt::PreciseTimer);
  QObject::connect(&clock, &QTimer::timeout, &field, [&field] { field.step(); });
  clock.start(speed != nullptr ? std::atoi(speed) : 20);
  return QApplication::exec();
}
