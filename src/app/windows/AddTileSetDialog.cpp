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

AddTileSetDialog::AddTileSetDialog(FieldSetupCommands& commands, FieldSetupDialog& formSet)
    : QDialog(&formSet), commands_(commands), formSet_(formSet) {
  setObjectName(QStringLiteral("FormAdd"));
  frameToolDialog(*this, 221, 121);

  EditNamePic = new QLineEdit(this);
  EditNamePic->setObjectName(QStringLiteral("EditNamePic"));
  EditNamePic->setGeometry(5, 8, 209, 21);

  EditFileN = new QLineEdit(this);
  EditFileN->setObjectName(QStringLiteral("EditFileN"));
  EditFileN->setGeometry(5, 35, 187, 21);
  // Longer names would not survive the trip through the settings file.
  EditFileN->setMaxLength(static_cast<int>(IniFile::MaxStringLength));

  OpenFile = new QToolButton(this);
  OpenFile->setObjectName(QStringLiteral("OpenFile"));
  OpenFile->setGeometry(195, 36, 20, 20);
  OpenFile->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

  Label4 = new QLabel(this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setGeometry(16, 62, 133, 27);
  Label4->setWordWrap(true);
  Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  EditinFile = new SpinEdit(1, 50, 1, this);
  EditinFile->setObjectName(QStringLiteral("EditinFile"));
  EditinFile->setGeometry(164, 64, 49, 22);

  BtnAddN = new QPushButton(this);
  BtnAddN->setObjectName(QStringLiteral("BtnAddN"));
  BtnAddN->setGeometry(22, 94, 83, 24);
  BtnAddN->setDefault(true);

  BtnCan = new QPushButton(this);
  BtnCan->setObjectName(QStringLiteral("BtnCan"));
  BtnCan->setGeometry(120, 94, 79, 24);

  OpenDialog1 = new PictureOpenDialog(this);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));

  connect(OpenFile, &QToolButton::clicked, this, &AddTileSetDialog::chooseFileClicked);
  connect(BtnAddN, &QPushButton::clicked, this, &AddTileSetDialog::addClicked);
  // Escape and the close box close it as well (QDialog's own handling).
  connect(BtnCan, &QPushButton::clicked, this, &AddTileSetDialog::cancelClicked);

  fillIn();
}

void AddTileSetDialog::fillIn() {
  const Settings& settings_ = commands_.settings();
  const int count = std::clamp(settings_.TileSetCount, 1, MaxTileSets);
  const int active = settings_.ActiveTileSet >= 1 && settings_.ActiveTileSet <= count
                         ? settings_.ActiveTileSet
                         : 1;
  const TileSetEntry& shown = settings_.TileSets[static_cast<std::size_t>(active - 1)];
  EditNamePic->setText(QString::fromStdString(shown.Name));
  EditFileN->setText(QString::fromStdString(shown.File));
  EditinFile->setValue(shown.Size);
}

void AddTileSetDialog::setPictureFolder(const QString& folder) {
  OpenDialog1->setDirectory(folder);
}

void AddTileSetDialog::applyLanguage(bool russian) {
  setWindowTitle(toQString(uiText(Text::AddPictureTitle, russian)));
  Label4->setText(toQString(uiText(Text::AddPictureCellSize, russian)));
  BtnAddN->setText(toQString(uiText(Text::AddPictureAdd, russian)));
  BtnCan->setText(toQString(uiText(Text::AddPictureCancel, russian)));
}

void AddTileSetDialog::chooseFileClicked() {
  if (OpenDialog1->exec() != QDialog::Accepted) {
    return;
  }
  const QStringList files = OpenDialog1->selectedFiles();
  if (!files.isEmpty()) {
    // Tile sheets are looked up by bare name in the working folder.
    EditFileN->setText(QFileInfo(files.first()).fileName());
  }
}

void AddTileSetDialog::addClicked() {
  EditinFile->interpretText();
  const std::optional<std::string> stored = commands_.addTileSet(
      EditNamePic->text().toStdString(), EditFileN->text().toStdString(), EditinFile->value());
  if (!stored) {
    showSettingsMessage(this, tileSetTableFullMessage());
    return;
  }
  formSet_.appendTileSet(QString::fromStdString(*stored));
  close();
}

void AddTileSetDialog::cancelClicked() {
  close();
}

} // namespace zarn
