#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "app/widgets/WatchMark.h"
#include "app/windows/GameTable.h"
#include "fame/FameTable.h"

class QLabel;
class QPushButton;

namespace zarn {

class FameCommands;

// The hall of fame window. It shows the table it is given and tells the
// program when it has reached the screen and when the player has confirmed
// Clear; the table and its rules are the program's.
class HallOfFameWindow : public GameTable {
  Q_OBJECT

public:
  explicit HallOfFameWindow(FameCommands& commands, QWidget* parent = nullptr);

  void applyLanguage(bool russian);
  // Shows `table` modally; returns once the window has closed.
  void showTable(const FameTable& table);
  // Shows the table again, at once: it has changed while open.
  void refreshRows();

  // Row k of the table is element k - 1; each label's object name is its
  // design name.
  std::array<QLabel*, FameTable::Places> PlaceLabels{}; // Label9 .. Label16
  std::array<QLabel*, FameTable::Places> NameLabels{};  // Label1 .. Label8
  std::array<QLabel*, FameTable::Places> ScoreLabels{}; // Label1S .. Label8S
  QPushButton* OkButton = nullptr;
  QPushButton* ClearButton = nullptr;
  // A row's "Watch this game": shown only where the game is kept.
  std::array<WatchMark*, FameTable::Places> WatchButtons{};

public slots:
  void clearClicked();

protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void becameActive();
  // The row (0..7) at `y`, if any, and its kept game.
  std::optional<std::size_t> rowAt(int y) const;
  void watchRow(std::size_t row);

  const FameTable* table_ = nullptr;
  // A new showing is reported once its first paint has reached the screen.
  bool shownPending_ = false;
  std::array<std::optional<std::string>, FameTable::Places> games_{};
};

} // namespace zarn
