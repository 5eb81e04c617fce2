/*
 * Lets the player enter a name, a picture file and a cell size, and hands them to the commands
 * object as a new tile set. The constructor builds the fields and fills them once from the
 * settings; afterwards they change through typing or the file chooser. On success addClicked()
 * passes the stored name on to the field setup dialog, so table and list grow in step.
 */
#include "app/windows/AddTileSetDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/widgets/DialogFrame.h"
#include "app/widgets/PictureOpenDialog.h"
#include "app/widgets/SpinEdit.h"
#include "app/windows/FieldSetupDialog.h"
#include "lang/Texts.h"
#include "program/FieldSetupCommands.h"
#include "settings/FieldSetup.h"
#include "settings/Settings.h"

namespace zarn {
namespace {

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The field setup dialog is both parent and target of the new entry, so it outlives this one. The
// commands object is held by reference and must live as long as the dialog.
AddTileSetDialog::AddTileSetDialog(FieldSetupCommands& commands, FieldSetupDialog& fieldSetupDialog)
    : QDialog(&fieldSetupDialog), commands_(commands), formSet_(fieldSetupDialog) {
  setObjectName(QStringLiteral("FormAdd"));
  frameToolDialog(*this, 221, 121);

  NameEdit = new QLineEdit(this);
  NameEdit->setObjectName(QStringLiteral("EditNamePic"));
  NameEdit->setGeometry(5, 8, 209, 21);

  FileEdit = new QLineEdit(this);
  FileEdit->setObjectName(QStringLiteral("EditFileN"));
  FileEdit->setGeometry(5, 35, 187, 21);
  // Longer names would not survive the trip through the settings file.
  FileEdit->setMaxLength(static_cast<int>(IniFile::MaxStringLength));

  OpenFile = new QToolButton(this);
  OpenFile->setObjectName(QStringLiteral("OpenFile"));
  OpenFile->setGeometry(195, 36, 20, 20);
  OpenFile->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

  CellSizeLabel = new QLabel(this);
  CellSizeLabel->setObjectName(QStringLiteral("Label4"));
  CellSizeLabel->setGeometry(16, 62, 133, 27);
  CellSizeLabel->setWordWrap(true);
  CellSizeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  EditinFile = new SpinEdit(1, 50, 1, this);
  EditinFile->setObjectName(QStringLiteral("EditinFile"));
  EditinFile->setGeometry(164, 64, 49, 22);

  BtnAddN = new QPushButton(this);
  BtnAddN->setObjectName(QStringLiteral("BtnAddN"));
  BtnAddN->setGeometry(22, 94, 83, 24);
  // Enter in the dialog therefore adds the set.
  BtnAddN->setDefault(true);

  BtnCan = new QPushButton(this);
  BtnCan->setObjectName(QStringLiteral("BtnCan"));
  BtnCan->setGeometry(120, 94, 79, 24);

  // One chooser serves the dialog's whole life, which is why setPictureFolder() can set its folder
  // ahead of the first opening.
  OpenDialog1 = new PictureOpenDialog(this);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));

  connect(OpenFile, &QToolButton::clicked, this, &AddTileSetDialog::chooseFileClicked);
  connect(BtnAddN, &QPushButton::clicked, this, &AddTileSetDialog::addClicked);
  // Escape and the close box close it as well (QDialog's own handling).
  connect(BtnCan, &QPushButton::clicked, this, &AddTileSetDialog::cancelClicked);

  // Comes last because it writes into the fields made above, with the length limit and the 1 to 50
  // range already in force.
  fillIn();
}

void AddTileSetDialog::fillIn() {
  const Settings& settings_ = commands_.settings();
  // Both numbers are brought into range before indexing, as the settings may hold something else.
  // With a count of 0 and an active set of 3, count becomes 1, active falls back to 1 and the
  // entry read is index 0.
  const int count = std::clamp(settings_.TileSetCount, 1, MaxTileSets);
  const int active = settings_.ActiveTileSet >= 1 && settings_.ActiveTileSet <= count
                         ? settings_.ActiveTileSet
                         : 1;
  const TileSetEntry& shown = settings_.TileSets[static_cast<std::size_t>(active - 1)];
  NameEdit->setText(QString::fromStdString(shown.Name));
  FileEdit->setText(QString::fromStdString(shown.File));
  EditinFile->setValue(shown.Size);
}

void AddTileSetDialog::setPictureFolder(const QString& folder) {
  OpenDialog1->setDirectory(folder);
}

void AddTileSetDialog::applyLanguage(bool russian) {
  setWindowTitle(toQString(uiText(Text::AddPictureTitle, russian)));
  CellSizeLabel->setText(toQString(uiText(Text::AddPictureCellSize, russian)));
  BtnAddN->setText(toQString(uiText(Text::AddPictureAdd, russian)));
  BtnCan->setText(toQString(uiText(Text::AddPictureCancel, russian)));
}

void AddTileSetDialog::chooseFileClicked() {
  if (OpenDialog1->exec() != QDialog::Accepted) {
    return;
  }
  const QStringList files = OpenDialog1->selectedFiles();
  // The folder is dropped: a choice of /tiles/snow.png leaves snow.png in the field. A cancelled
  // chooser leaves the field as it was.
  if (!files.isEmpty()) {
    // Tile sheets are looked up by bare name in the working folder.
    FileEdit->setText(QFileInfo(files.first()).fileName());
  }
}

void AddTileSetDialog::addClicked() {
  // Text still being typed is settled first, so value() is in range: a typed 80 is added as 50,
  // and an empty field as 1.
  EditinFile->interpretText();
  const std::optional<std::string> stored = commands_.addTileSet(
      NameEdit->text().toStdString(), FileEdit->text().toStdString(), EditinFile->value());
  // No value means the table had no room. The dialog then stays open with its fields untouched,
  // and the list gets no entry.
  if (!stored) {
    showSettingsMessage(this, tileSetTableFullMessage());
    return;
  }
  // Shows the name as the command returned it, not as typed, so that the list agrees with the
  // table.
  formSet_.appendTileSet(QString::fromStdString(*stored));
  close();
}

void AddTileSetDialog::cancelClicked() {
  close();
}

} // namespace zarn
