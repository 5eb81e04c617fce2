/*
 * Builds a green box of fixed size with a picture, a name, a text and a round button. The
 * constructor lays everything out but leaves the window title and the long text empty, so
 * applyLanguage() has to run before the box reads properly, and may run again to switch language.
 * The child widgets belong to the dialog and go with it.
 */
#include "app/windows/AboutDialog.h"
#include "app/widgets/DialogFrame.h"
#include "app/widgets/Fonts.h"

#include <QImage>
#include <QLabel>
#include <QToolButton>

#include "app/widgets/PixelPicture.h"
#include "app/widgets/QtText.h"
#include "app/widgets/WindowFrame.h"
#include "lang/AppInfo.h"

namespace zarn {

AboutDialog::AboutDialog(const QString& picturePath, QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowFlags(FixedDialogFrame);
  setFixedSize(434, 161);
  centreOnScreen(*this);
  // Comes after setFixedSize(), because the guard goes by the window's minimum and maximum being
  // equal when it restores the size.
  keepFixedSize(*this);
  setAutoFillBackground(true);
  QPalette green = palette();
  green.setColor(QPalette::Window, QColor(0x00, 0x80, 0x00));
  green.setColor(QPalette::WindowText, Qt::white);
  // Children inherit this palette, which makes the description white; the name's style sheet
  // overrides it with its own green.
  setPalette(green);

  Image1 = new PixelPicture(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(8, 8, 120, 145);
  Image1->setImage(QImage(picturePath));

  ProductName = new QLabel("Zarn 2.0", this);
  ProductName->setGeometry(144, 8, 282, 52);
  QFont big = designFont("Times New Roman", 44, true);
  ProductName->setFont(big);
  ProductName->setStyleSheet("color: #00ff00;");

  // From under the name to the close button's left, down to the frame.
  Comments = new QLabel(this);
  Comments->setObjectName("Comments");
  // Starts where the name ends (8 + 52 = 60) and stops 4 pixels short of the button (144 + 238 =
  // 382 against 386) and of the bottom edge (157 against 161). A longer text has to fit in here,
  // since nothing scrolls or grows.
  Comments->setGeometry(144, 60, 238, 97);
  Comments->setWordWrap(true);
  Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont small = designFont("Arial", 11);
  Comments->setFont(small);

  BtnClose = new QToolButton(this);
  BtnClose->setGeometry(386, 113, 40, 40);
  BtnClose->setText("X");
  BtnClose->setToolTip("Выход");
  // A radius of 20 is half the 40-pixel side, which turns the square into a circle; change both
  // together.
  BtnClose->setStyleSheet("QToolButton { border-radius: 20px; border: 2px solid #ffff00;"
                          " background: #800000; color: #ffff00; font-weight: bold; }"
                          "QToolButton:pressed { background: #ff0000; }");
  connect(BtnClose, &QToolButton::clicked, this, &AboutDialog::closeClicked);
}

void AboutDialog::applyLanguage(bool russian) {
  setWindowTitle(uiQText(Text::AboutTitle, russian));
  const QString version = QString::fromLatin1(versionText());
  // The no-break spaces in the Russian text keep a key and its meaning on one line when the label
  // wraps.
  Comments->setText(
      russian
          ? QString(
                "Змейка для рабочего стола Linux, версия %1: одиннадцать уровней, "
                "чемпионы и чемпионы дня, игра дня, каждая игра записана и её можно "
                "посмотреть снова, геймпады, весь экран, три набора рисунков, русский "
                "и английский. Стрелки ведут змею, P\u00a0-\u00a0пауза, F2\u00a0-\u00a0новая игра, "
                "F1\u00a0-\u00a0справка.")
                .arg(version)
          : QString("A snake game for the Linux desktop, version %1: eleven levels, a hall "
                    "of fame and the daily champions, the daily game, every game recorded "
                    "to watch again, game pads, full screen, three tile sets, Russian and "
                    "English. The arrows steer, P pauses, F2 starts a new game, F1 opens "
                    "the help.")
                .arg(version));
}

} // namespace zarn
