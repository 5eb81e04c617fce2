#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/windows/GameTable.h"
#include "fame/DailyTable.h"

class QLabel;
class QNetworkAccessManager;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zarn {

class FameCommands;
class SharedDayView;

// The daily table: "Mine", the best eight of each of the last days on this
// machine, the newest day first, where a row whose game is kept bears the
// mark that watches it on a click; a double click watches it too, and its
// context menu watches or saves it, as in the hall of fame. Once the shared
// table is attached, "Everyone": today's shared table.
class DailyTableWindow : public GameTable {
  Q_OBJECT

public:
  explicit DailyTableWindow(FameCommands& commands, QWidget* parent = nullptr);

  void applyLanguage(bool russian);
  // Shows `days` modally; returns once the window has closed.
  void showDays(const std::vector<DailyDay>& days);

  // Adds "Everyone": the shared table at the address `server` gives, of the
  // day `today` gives.
  void attachShared(QNetworkAccessManager& network, std::function<std::string()> server,
                    std::function<DailyDate()> today);
  // A game downloaded from the shared table to watch: its text and what the
  // title calls it, once.
  struct Downloaded {
    std::string recording;
    std::string title;
  };
  std::optional<Downloaded> takeWatchText() { return std::exchange(watchText_, std::nullopt); }

  QTabWidget* Sides = nullptr;
  SharedDayView* Everyone = nullptr;

  QTreeWidget* Days = nullptr;
  QLabel* Empty = nullptr;
  QPushButton* OkButton = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void watchItem(QTreeWidgetItem* item);

  std::optional<Downloaded> watchText_;
  std::function<DailyDate()> today_;
};

} // namespace zarn
