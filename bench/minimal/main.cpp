// The yardstick for the game's start-up: the least a Qt Widgets program with
// the game's shape (a menu bar and a picture) costs to get a window mapped.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("zarn-minimal-window"));
  window.menuBar()->addMenu(QStringLiteral("File"));

  constexpr int PictureSide = 270;
  QPixmap picture(PictureSide, PictureSide);
  picture.fill(Qt::darkGreen);
  auto* view = new QLabel(&window);
  view->setPixmap(picture);
  window.setCentralWidget(view);

  window.show();
  return QApplication::exec();
}
