/*
 * Draws the eight places of the fame table as fixed rows of labels and lets the player watch, save
 * or clear games. showTable keeps the table's address and blocks in exec(); the show event then
 * refills the rows, and the first paint after it makes the program hear, through fameShown, that
 * the table is up. refreshRows also stores which rows have a kept game, and the marks, double
 * clicks and context menu all go by that stored state. A game chosen to watch closes the window
 * and waits in the base class until taken.
 */
#include "app/windows/HallOfFameWindow.h"
#include "app/widgets/Fonts.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <cstddef>
#include <string>

#include "app/widgets/DialogFrame.h"
#include "app/widgets/QtText.h"
#include "app/widgets/WatchMark.h"
#include "lang/AppInfo.h"
#include "ports/FameCommands.h"

namespace zarn {
namespace {

// Shared by the constructor, which places the rows, and rowAt, which finds them again from a mouse
// position: the first row starts at 16, the last at 16 + 7 * 24 = 184.
constexpr int FirstRowTop = 16;
constexpr int RowPitch = 24;
constexpr int RowHeight = 22;

// Colours of rows 1 .. 8: red, fuchsia, yellow, lime, aqua, white, silver, gray.
const std::array<QColor, FameTable::Places> RowColours{
    QColor(0xFF, 0x00, 0x00), QColor(0xFF, 0x00, 0xFF), QColor(0xFF, 0xFF, 0x00),
    QColor(0x00, 0xFF, 0x00), QColor(0x00, 0xFF, 0xFF), QColor(0xFF, 0xFF, 0xFF),
    QColor(0xC0, 0xC0, 0xC0), QColor(0x80, 0x80, 0x80)};

const std::array<const char*, FameTable::Places> PlaceTexts{"I.", "II.", "III.", "4.",
                                                            "5.", "6.",  "7.",   "8."};

QLabel* rowLabel(QWidget* parent, const QString& name, const QColor& colour, QRect place) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(place);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont font = designFont("Times New Roman", 19, true, true);
  label->setFont(font);
  QPalette pen = label->palette();
  pen.setColor(QPalette::WindowText, colour);
  label->setPalette(pen);
  return label;
}

// The table's own size if the name fits, else the largest smaller one that
// fits; a name too wide even then is cut with "…" and shown whole as a tooltip.
void showName(QLabel& label, const QString& name) {
  constexpr int DesignPixels = 19;
  constexpr int SmallestPixels = 10;
  // Each call starts again from the largest size, so a label shrunk for a long name grows back for
  // a short one.
  QFont font = label.font();
  for (int pixels = DesignPixels; pixels >= SmallestPixels; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetrics(font).horizontalAdvance(name) <= label.width()) {
      label.setFont(font);
      label.setText(name);
      label.setToolTip(QString());
      return;
    }
  }
  // The loop has left the font at 10 pixels, and the cut is measured in that size.
  label.setFont(font);
  label.setText(QFontMetrics(font).elidedText(name, Qt::ElideRight, label.width()));
  label.setToolTip(name);
}

} // namespace

HallOfFameWindow::HallOfFameWindow(FameCommands& commands, QWidget* parent)
    : GameTable(commands, parent) {
  setObjectName("FormFame");
  frameToolDialog(*this, 286, 246);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  QFont face = designFont("MS Sans Serif", 11);
  setFont(face);

  for (std::size_t i = 0; i < PlaceLabels.size(); ++i) {
    const int row = static_cast<int>(i);
    const int top = FirstRowTop + row * RowPitch;
    const QString k = QString::number(row + 1);
    const QColor& colour = RowColours[i];
    // Each place label ends at x = 40, where the name begins: 8 + 32 in the first three rows, 16 +
    // 24 in the others.
    const int placeLeft = row < 3 ? 8 : 16;
    PlaceLabels[i] = rowLabel(this, "Label" + QString::number(row + 9), colour,
                              QRect(placeLeft, top, 40 - placeLeft, RowHeight));
    PlaceLabels[i]->setText(PlaceTexts[i]);
    // The name runs up to the score's column, so the 20 characters the
    // table keeps have room.
    NameLabels[i] = rowLabel(this, "Label" + k, colour, QRect(40, top, 164, RowHeight));
    ScoreLabels[i] = rowLabel(this, "Label" + k + "S", colour, QRect(224, top, 62, RowHeight));
    // The mark in the row's colour: the table is black whatever the palette.
    WatchButtons[i] = new WatchMark(this, colour);
    WatchButtons[i]->setObjectName("Watch" + k);
    // Stands between the name, which ends at 204, and the score, which starts at 224; 18 pixels
    // with 2 above and 2 below make up the row height of 22.
    WatchButtons[i]->setGeometry(204, top + 2, 18, 18);
    WatchButtons[i]->hide();
    // The row index is captured by value, so each mark keeps its own row after the loop has ended.
    connect(WatchButtons[i], &QToolButton::clicked, this, [this, i] { watchRow(i); });
  }

  OkButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
  OkButton->setObjectName("BitBtn1");
  OkButton->setGeometry(9, 216, 130, 25);
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &HallOfFameWindow::accept);

  ClearButton =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton), QString(), this);
  ClearButton->setObjectName("BitBtn2");
  ClearButton->setGeometry(146, 216, 130, 25);
  connect(ClearButton, &QPushButton::clicked, this, &HallOfFameWindow::clearClicked);
}

void HallOfFameWindow::applyLanguage(bool russian) {
  setWindowTitle(uiQText(Text::FameTitle, russian));
  ClearButton->setText(uiQText(Text::FameClear, russian));
  setRussian(russian);
  for (QToolButton* button : WatchButtons) {
    button->setToolTip(uiQText(Text::WatchThisGame, russian));
  }
}

void HallOfFameWindow::showTable(const FameTable& table) {
  // Only the address is kept, and it stays set after the window closes, so the table must outlive
  // any later refreshRows.
  table_ = &table;
  forgetWatch();
  exec();
}

void HallOfFameWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window coming back from the window system is not a new showing.
  if (!event->spontaneous()) {
    becameActive();
  }
}

void HallOfFameWindow::becameActive() {
  refreshRows();
  // Enter closes the window, whatever was pressed the time before: a Clear
  // must never be one keystroke away.
  OkButton->setFocus();
  shownPending_ = true;
}

void HallOfFameWindow::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (shownPending_) {
    // Cleared at the first paint, so later repaints of the same showing report nothing.
    shownPending_ = false;
    // Reported from the event loop, once this paint has reached the screen.
    QTimer::singleShot(0, this, [this] {
      // The window may have closed between the paint and this call.
      if (isVisible()) {
        commands().fameShown();
      }
    });
  }
}

void HallOfFameWindow::refreshRows() {
  // Before the first showTable there is no table to read.
  if (table_ == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < NameLabels.size(); ++i) {
    const FameEntry& entry = table_->place(static_cast<int>(i + 1));
    showName(*NameLabels[i], toQString(entry.Name));
    ScoreLabels[i]->setText(QString::number(entry.Score));
    // Remembered for each row, so a click acts on what the last refresh showed. Places count from
    // 1 and rows from 0, hence i + 1.
    games_[i] = commands().fameGame(static_cast<int>(i + 1));
    WatchButtons[i]->setVisible(games_[i].has_value());
  }
}

std::optional<std::size_t> HallOfFameWindow::rowAt(int y) const {
  const int row = (y - FirstRowTop) / RowPitch;
  // The first test is needed because the division rounds towards zero: y = 10 gives (10 - 16) / 24
  // = 0, which would pass for the first row. y = 70 gives row 2, and y = 208 gives 8, past the
  // last row. The tests run from left to right, so games_ is read only with a valid index.
  if (y < FirstRowTop || row >= FameTable::Places || !games_[static_cast<std::size_t>(row)]) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(row);
}

void HallOfFameWindow::watchRow(std::size_t row) {
  if (games_[row]) {
    playGame(toQString(*games_[row]));
  }
}

void HallOfFameWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (const auto row = rowAt(event->position().toPoint().y())) {
    watchRow(*row);
    // The click has been used up; one that hits no row with a kept game goes on to QDialog.
    return;
  }
  QDialog::mouseDoubleClickEvent(event);
}

void HallOfFameWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (const auto row = rowAt(event->pos().y())) {
    offerGame(toQString(*games_[*row]), event->globalPos());
  }
}

void HallOfFameWindow::clearClicked() {
  QMessageBox confirm(QMessageBox::Question, toQString(AppTitle),
                      uiQText(Text::MessageClearFame, true), QMessageBox::Yes | QMessageBox::No,
                      this);
  // Enter answers No: clearing the table takes a deliberate choice.
  confirm.setDefaultButton(QMessageBox::No);
  if (confirm.exec() == QMessageBox::Yes) {
    commands().fameClear();
  }
  // Either answer closes the window, and reject() leaves no game chosen to watch.
  reject();
}

} // namespace zarn
