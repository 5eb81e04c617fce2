#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

#include <optional>
#include <string>
#include <utility>

namespace zarn {

class FameCommands;

// A table of scores whose rows may each have the recording of their game:
// the hall of fame and the daily table. A row's game plays on a click on its
// mark (WatchMark) or a double click on the row, once the table has closed;
// the row's context menu plays it or saves it ("Save the game as...").
class GameTable : public QDialog {
  Q_OBJECT

public:
  GameTable(FameCommands& commands, QWidget* parent);

  // The recording the player chose to watch as the table closed, once.
  std::optional<std::string> takeWatch() { return std::exchange(watch_, std::nullopt); }

protected:
  FameCommands& commands() const { return commands_; }
  bool russian() const { return russian_; }
  void setRussian(bool russian) { russian_ = russian; }
  // A new showing: nothing chosen yet.
  void forgetWatch() { watch_.reset(); }
  // The game of a row (the full path of its recording) plays: the table closes.
  void playGame(const QString& game);
  // The row's context menu at the screen's `at`.
  void offerGame(const QString& game, const QPoint& at);

private:
  FameCommands& commands_;
  bool russian_ = true;
  std::optional<std::string> watch_;
};

} // namespace zarn
