#pragma once

#include <QDialog>

#include <cstddef>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

namespace zarn {

// The name dialog, shown before a final score that beats the last place of
// the hall of fame enters the table. It remembers the last name confirmed with
// OK for the whole run; closing it any other way keeps the name it had.
class NameDialog : public QDialog {
  Q_OBJECT

public:
  // Longest name kept, in characters (the table itself keeps fewer).

  explicit NameDialog(QWidget* parent = nullptr);

  void applyLanguage(bool russian);
  // Shows the entry modally: the name confirmed with OK, or nothing.
  std::optional<std::string> ask();

  // The name the next hall-of-fame entry takes; empty until a player confirms one.
  const std::string& playerName() const { return PlayerName; }

  QLineEdit* EditName = nullptr;
  QPushButton* OkButton = nullptr;

public slots:
  void okClicked();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void becameActive();

  std::string PlayerName;
};

} // namespace zarn
