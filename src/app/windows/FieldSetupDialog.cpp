/*
 * Lets the player set the field size and scale and choose, add or delete tile sets, while
 * FieldSetupCommands carries out the changes. The constructor reads the settings into the controls
 * once, and they keep their state from then on. The rows of the list stand for the program's tile
 * sets in the same order, so a row number is all that is passed on. OK and Save both go through
 * applyChoice and close the dialog only when the choice is taken.
 */
#include "app/windows/FieldSetupDialog.h"

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "app/widgets/DialogFrame.h"
#include "app/widgets/SpinEdit.h"
#include "app/windows/AddTileSetDialog.h"
#include "lang/Texts.h"
#include "program/FieldSetupCommands.h"
#include "settings/FieldSetup.h"
#include "settings/Settings.h"

namespace zarn {
namespace {

// The length is passed along, so the view needs no terminating zero.
QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(left, top, 66, 25);
  return button;
}

} // namespace

FieldSetupDialog::FieldSetupDialog(FieldSetupCommands& commands,
                                   std::function<void(const std::string& topic)> openHelp,
                                   QWidget* parent)
    : QDialog(parent), commands_(commands), openHelp_(std::move(openHelp)) {
  setObjectName(QStringLiteral("FormSet"));
  frameToolDialog(*this, 333, 167);

  const QColor aqua(0, 255, 255);

  TileSetList = new QListWidget(this);
  TileSetList->setObjectName(QStringLiteral("ListNamePic"));
  TileSetList->setGeometry(3, 8, 166, 121);
  TileSetList->setSelectionMode(QAbstractItemView::SingleSelection);
  // Holds because appendTileSet gives each item the same height; the view may then measure one
  // item for all.
  TileSetList->setUniformItemSizes(true);
  QPalette listPalette = TileSetList->palette();
  listPalette.setColor(QPalette::Base, QColor(128, 0, 128));
  listPalette.setColor(QPalette::Text, aqua);
  TileSetList->setPalette(listPalette);
  QFont listFont(QStringLiteral("Times New Roman"));
  listFont.setPixelSize(13);
  listFont.setBold(true);
  TileSetList->setFont(listFont);

  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(176, 8, 153, 89);
  // A group box does not fill its background by itself; without this its Window colour would not
  // show.
  GroupBox1->setAutoFillBackground(true);
  QPalette groupPalette = GroupBox1->palette();
  groupPalette.setColor(QPalette::Window, QColor(128, 0, 0));
  groupPalette.setColor(QPalette::WindowText, aqua);
  GroupBox1->setPalette(groupPalette);

  LNxN = new QLabel(GroupBox1);
  LNxN->setObjectName(QStringLiteral("LNxN"));
  LNxN->setGeometry(6, 16, 80, 26);
  LNxN->setWordWrap(true);
  LNxN->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  EditN = new SpinEdit(MinFieldCells, MaxFieldSize, 5, GroupBox1);
  EditN->setObjectName(QStringLiteral("EditN"));
  EditN->setGeometry(96, 21, 49, 22);

  LRxR = new QLabel(GroupBox1);
  LRxR->setObjectName(QStringLiteral("LRxR"));
  // Only the position is set here: applyLanguage sizes the label to its text.
  LRxR->move(6, 58);

  EditReal = new SpinEdit(1, 1000, 5, GroupBox1);
  EditReal->setObjectName(QStringLiteral("EditReal"));
  EditReal->setGeometry(80, 53, 65, 22);

  BtnAdd = makeButton(this, "BtnAdd", QStringLiteral("Add"), 12, 137);
  BtnDel = makeButton(this, "BtnDel", QStringLiteral("Del"), 92, 137);
  HelpButton = makeButton(this, "BitBtn1", QStringLiteral("Help"), 183, 104);
  HelpButton->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  BtnCan = makeButton(this, "BtnCan", QStringLiteral("Cancel"), 258, 105);
  BtnSave = makeButton(this, "BtnSave", QStringLiteral("Save"), 183, 137);
  BtnOk = makeButton(this, "BtnOk", QStringLiteral("OK"), 259, 137);
  BtnOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  BtnOk->setDefault(true);

  connect(BtnAdd, &QPushButton::clicked, this, &FieldSetupDialog::addClicked);
  connect(BtnDel, &QPushButton::clicked, this, &FieldSetupDialog::deleteClicked);
  connect(HelpButton, &QPushButton::clicked, this, &FieldSetupDialog::helpClicked);
  // Escape and the close box reject too (QDialog's own handling).
  connect(BtnCan, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnSave, &QPushButton::clicked, this, &FieldSetupDialog::saveClicked);
  connect(BtnOk, &QPushButton::clicked, this, &FieldSetupDialog::okClicked);

  fillIn();
  // Created after the fill, from the same settings; it fills itself.
  formAdd_ = new AddTileSetDialog(commands_, *this);
  // Must come last: it passes the language on through formAdd_, which is null until the dialog
  // above has been created.
  applyLanguage(russian_);
}

void FieldSetupDialog::fillIn() {
  const Settings& settings_ = commands_.settings();
  EditN->setValue(settings_.FieldSize);
  EditReal->setValue(scalePercent(settings_.RealCell, settings_.InitialCell));
  TileSetList->clear();
  // Limits the loop whatever number the settings hold: -1 gives an empty list, and a number above
  // MaxTileSets gives MaxTileSets rows.
  const int count = std::clamp(settings_.TileSetCount, 0, MaxTileSets);
  for (int k = 1; k <= count; ++k) {
    appendTileSet(QString::fromStdString(settings_.TileSets[static_cast<std::size_t>(k - 1)].Name));
  }
  // ActiveTileSet counts from 1 and rows from 0, so 3 selects row 2; a value outside 1..count
  // selects nothing here.
  if (settings_.ActiveTileSet >= 1 && settings_.ActiveTileSet <= count) {
    TileSetList->setCurrentRow(settings_.ActiveTileSet - 1);
  }
}

void FieldSetupDialog::applyLanguage(bool russian) {
  russian_ = russian;
  setWindowTitle(toQString(uiText(Text::FieldSetupTitle, russian)));
  GroupBox1->setTitle(toQString(uiText(Text::FieldSetupGroup, russian)));
  LNxN->setText(toQString(uiText(Text::FieldSetupSize, russian)));
  LRxR->setText(toQString(uiText(Text::FieldSetupScale, russian)));
  LRxR->adjustSize();
  formAdd_->applyLanguage(russian);
}

void FieldSetupDialog::appendTileSet(const QString& name) {
  auto* item = new QListWidgetItem(name, TileSetList);
  // The width is the view's; only the height is ours.
  item->setSizeHint(QSize(0, 15));
}

// The selected row, or -1 when none is selected; applyChoice and deleteClicked hand the -1 on to
// commands_ unchanged.
int FieldSetupDialog::selectedRow() const {
  const QList<QListWidgetItem*> selected = TileSetList->selectedItems();
  return selected.isEmpty() ? -1 : TileSetList->row(selected.first());
}

bool FieldSetupDialog::applyChoice(bool save) {
  // A number still being typed counts as entered.
  EditN->interpretText();
  EditReal->interpretText();
  const FieldSetupChoice choice{EditN->value(), EditReal->value(), selectedRow()};
  // No value means the choice was taken. A text means it was refused and says why; an empty text
  // is a refusal without a message. Either refusal returns false, which keeps the dialog open.
  if (const std::optional<std::string> error = commands_.applyFieldSetup(choice, save)) {
    if (!error->empty()) {
      showSettingsMessage(this, *error);
    }
    return false;
  }
  return true;
}

void FieldSetupDialog::okClicked() {
  if (applyChoice(false)) {
    accept();
  }
}

void FieldSetupDialog::saveClicked() {
  if (applyChoice(true)) {
    accept();
  }
}

void FieldSetupDialog::deleteClicked() {
  const int row = selectedRow();
  // The program's table goes first: if it refuses, the list stays as it is, so the two keep the
  // same rows.
  if (!commands_.deleteTileSet(row)) {
    return;
  }
  // takeItem hands over ownership of the item, so it has to be deleted here.
  delete TileSetList->takeItem(row);
  // The first tile set becomes the selected one, whichever row was deleted.
  TileSetList->setCurrentRow(0);
}

void FieldSetupDialog::addClicked() {
  // show() does not block; if the dialog is already open, the next two calls bring it to the
  // front.
  formAdd_->show();
  formAdd_->raise();
  formAdd_->activateWindow();
}

void FieldSetupDialog::helpClicked() {
  // Calling an empty std::function throws, so without a help handler the button does nothing.
  if (openHelp_) {
    openHelp_(russian_ ? "field_ru" : "field_en");
  }
}

} // namespace zarn
