/*
 * Edits the shared table's server address and the sharing switch, and shows what the sender still
 * has waiting. run() fills the controls from the settings and blocks in exec(); okClicked() checks
 * the address, writes the choice, closes the dialog and then notifies the sender. The status text
 * is rebuilt on opening, on a change of language and whenever the sender reports a change. The
 * captions start empty, so applyLanguage() has to run before the dialog is first shown.
 */
#include "app/windows/SharedTableDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "app/league/DailySender.h"
#include "app/widgets/DialogFrame.h"
#include "app/widgets/QtText.h"
#include "settings/LeagueSettings.h"

namespace zarn {

SharedTableDialog::SharedTableDialog(const IniFile& ini, SettingsWrite write, DailySender& sender,
                                     QWidget* parent)
    : QDialog(parent), ini_(ini), write_(std::move(write)), sender_(sender) {
  setObjectName("FormShared");
  auto* layout = new QVBoxLayout(this);
  auto* serverLabel = new QLabel(this);
  serverLabel->setObjectName("ServerLabel");
  layout->addWidget(serverLabel);
  EditServer = new QLineEdit(this);
  EditServer->setObjectName("EditServer");
  EditServer->setMaxLength(static_cast<int>(MaxLeagueServer));
  EditServer->setPlaceholderText("https://zarn.example.org");
  EditServer->setMinimumWidth(360);
  serverLabel->setBuddy(EditServer);
  layout->addWidget(EditServer);
  CheckShare = new QCheckBox(this);
  CheckShare->setObjectName("CheckShare");
  layout->addWidget(CheckShare);
  Problem = new QLabel(this);
  Problem->setObjectName("Problem");
  Problem->setWordWrap(true);
  Problem->setStyleSheet("color: #c00000");
  // The message gets its text in applyLanguage(); from then on a refused address only has to show
  // it.
  Problem->hide();
  layout->addWidget(Problem);
  Status = new QLabel(this);
  Status->setObjectName("Status");
  Status->setWordWrap(true);
  layout->addWidget(Status);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OkButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
  OkButton->setObjectName("BitBtn1");
  OkButton->setDefault(true);
  CancelButton =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
  CancelButton->setObjectName("BitBtn2");
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);
  connect(OkButton, &QPushButton::clicked, this, &SharedTableDialog::okClicked);
  connect(CancelButton, &QPushButton::clicked, this, &SharedTableDialog::reject);
  // The dialog keeps only a reference to the sender, which therefore has to outlive it.
  connect(&sender_, &DailySender::changed, this, &SharedTableDialog::showStatus);
}

void SharedTableDialog::applyLanguage(bool russian) {
  russian_ = russian;
  setWindowTitle(uiQText(Text::SharedTitle, russian));
  // No field holds this label, so it is found by the object name given in the constructor. The two
  // names must stay equal, or the lookup returns null and is dereferenced.
  findChild<QLabel*>("ServerLabel")->setText(uiQText(Text::SharedServer, russian));
  CheckShare->setText(uiQText(Text::SharedSwitch, russian));
  CancelButton->setText(uiQText(Text::AddPictureCancel, russian));
  Problem->setText(uiQText(Text::SharedBadServer, russian));
  showStatus();
}

// Everything is read again on each opening, so edits left by a cancelled run and an old refusal do
// not come back.
void SharedTableDialog::run() {
  const LeagueSettings league = loadLeagueSettings(ini_);
  EditServer->setText(toQString(league.Server));
  CheckShare->setChecked(league.Enabled);
  Problem->hide();
  showStatus();
  EditServer->setFocus();
  exec();
}

void SharedTableDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, as when a minimised window returns; only
  // a showing by the program fits the dialog to the screen.
  if (!event->spontaneous()) {
    fitOnScreen(*this);
  }
}

void SharedTableDialog::okClicked() {
  const QString server = EditServer->text().trimmed();
  // An address is kept only when the game could send to it; an empty one
  // switches sharing off.
  if ((!server.isEmpty() || CheckShare->isChecked()) && !isLeagueServer(toStdString(server))) {
    Problem->show();
    EditServer->setFocus();
    return;
  }
  const IniFile::Batch batch = leagueChoice(toStdString(server), CheckShare->isChecked());
  // The batch is captured by value, so the callable does not depend on this function's locals.
  const IniFile::WriteResult written = write_([batch](const IniFile&) { return batch; });
  if (!written) {
    showSettingsMessage(this, written.message);
  }
  accept();
  // Called after the write, so a choice that was stored is already in place when the sender hears
  // of it.
  sender_.settingsChanged();
}

// The count of waiting games is always there; what became of the last game adds a second line only
// when there is a note.
void SharedTableDialog::showStatus() {
  QString text = uiQText(Text::SharedWaiting, russian_).arg(sender_.waiting());
  const QString note = DailySender::noteText(sender_.lastNote(), russian_);
  if (!note.isEmpty()) {
    text += "\n" + note;
  }
  Status->setText(text);
}

} // namespace zarn
