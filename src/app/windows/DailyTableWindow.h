#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fame/DailyTable.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zarn {

class FameCommands;

// The daily table: the best eight of each of the last days, the newest day
// first. A row whose game is kept bears the mark that watches it on a
// click; a double click watches it too, and its context menu watches or
// saves it, as in the hall of fame.
class DailyTableWindow : public QDialog {
  Q_OBJECT

public:
  explicit DailyTableWindow(FameCommands& commands, QWidget* parent = nullptr);

  void applyLanguage(bool russian);
  // Shows `days` modally; returns once the window has closed.
  void showDays(const std::vector<DailyDay>& days);
  std::optional<std::string> takeWatch() { return std::exchange(watch_, std::nullopt); }

  QTreeWidget* Days = nullptr;
  QLabel* Empty = nullptr;
  QPushButton* OkButton = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void watchItem(QTreeWidgetItem* item);

  FameCommands& commands_;
  bool russian_ = true;
  std::optional<std::string> watch_;
};

} // namespace zarn
