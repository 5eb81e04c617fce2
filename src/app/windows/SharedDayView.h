#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

#include "fame/DailyTable.h"

class QLabel;
class QNetworkAccessManager;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zarn {

// "Everyone": the day's shared table as the server has it, page by page,
// with a ▶ on each game, which is downloaded and then watched. Every wait
// shows as a line of text and the window goes on answering; a server that
// cannot be reached says so.
class SharedDayView : public QWidget {
  Q_OBJECT

public:
  // `server`: the address as the settings have it now (may be empty).
  SharedDayView(QNetworkAccessManager& network, std::function<std::string()> server,
                QWidget* parent = nullptr);

  void applyLanguage(bool russian);
  // Downloads the table of `date` again from its first page.
  void load(const DailyDate& date);
  // Downloads the game of an entry; watchReady comes with its text and
  // `title`, what the window's title calls it.
  void download(std::int64_t game, const QString& title = {});

  QTreeWidget* Entries = nullptr;
  QLabel* State = nullptr;
  QPushButton* More = nullptr;

signals:
  // The recording of a game to watch, as downloaded: outside input, read by
  // the same reader as any recording.
  void watchReady(const std::string& recording, const QString& title);

private:
  void loadPage(std::int64_t offset);
  void showState(const QString& text);
  void entryChosen(QTreeWidgetItem* item);
  QString unreachable(int status) const;

  QNetworkAccessManager& network_;
  std::function<std::string()> server_;
  DailyDate date_;
  std::int64_t next_ = 0;
  // Each request carries the number of the load it belongs to; an answer to
  // an older one is dropped.
  std::uint64_t generation_ = 0;
  bool russian_ = true;
};

} // namespace zarn
