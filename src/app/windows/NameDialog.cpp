/*
 * Asks the player for a name in a small modal dialog and keeps the last confirmed one in
 * PlayerName. Each fresh showing fills the edit box from PlayerName, OK copies the box back and
 * accepts, and ask() then returns the stored name. Cancelling leaves PlayerName alone, so text
 * typed before it is gone at the next showing.
 */
#include "app/windows/NameDialog.h"
#include "app/widgets/Fonts.h"

#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include "app/widgets/DialogFrame.h"
#include "app/widgets/QtText.h"
#include "game/GameLimits.h"
#include "settings/Text.h"

namespace zarn {

NameDialog::NameDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FormName");
  frameToolDialog(*this, 178, 88);
  QPalette blue = palette();
  blue.setColor(QPalette::Window, QColor(0x00, 0x00, 0xFF));
  setPalette(blue);
  QFont face = designFont("MS Sans Serif", 11);
  setFont(face);

  EditName = new QLineEdit(this);
  EditName->setObjectName("EditName");
  EditName->setGeometry(11, 30, 156, 30);
  QFont nameFont = designFont("Times New Roman", 19, true, true);
  EditName->setFont(nameFont);
  // Starting from the box's present palette keeps every colour role but the two set here.
  QPalette aqua = EditName->palette();
  aqua.setColor(QPalette::Base, QColor(0x00, 0xFF, 0xFF));
  aqua.setColor(QPalette::Text, Qt::black);
  EditName->setPalette(aqua);

  OkButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
  OkButton->setObjectName("BitBtn1");
  OkButton->setGeometry(11, 64, 156, 22);
  // Enter in the edit box confirms the name.
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &NameDialog::okClicked);
}

void NameDialog::applyLanguage(bool russian) {
  setWindowTitle(uiQText(Text::NameTitle, russian));
}

std::optional<std::string> NameDialog::ask() {
  // OK on an empty box gives an optional holding an empty string, which is distinct from the
  // nullopt of a cancelled dialog.
  if (exec() == QDialog::Accepted) {
    return PlayerName;
  }
  return std::nullopt;
}

void NameDialog::okClicked() {
  // Stored before accept(), since that ends exec() and ask() then reads PlayerName.
  PlayerName = utf8Left(toStdString(EditName->text()), MaxPlayerName);
  accept();
}

void NameDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window coming back from the window system is not a new showing.
  if (!event->spontaneous()) {
    becameActive();
  }
}

void NameDialog::becameActive() {
  EditName->setText(toQString(PlayerName));
  // Typing replaces the old name; the arrow keys keep it for editing.
  EditName->selectAll();
  EditName->setFocus();
}

} // namespace zarn
