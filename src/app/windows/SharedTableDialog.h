#pragma once

#include <QDialog>

#include "settings/LeagueSettings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn {

class DailySender;

// Options → Shared daily table: the server's address and the switch that
// sends the player's daily games there, with what waits to be sent and what
// became of the last game. OK keeps a valid choice in the settings file.
class SharedTableDialog : public QDialog {
  Q_OBJECT

public:
  // `ini`: the settings file, written through `write`.
  SharedTableDialog(const IniFile& ini, SettingsWrite write, DailySender& sender,
                    QWidget* parent = nullptr);

  void applyLanguage(bool russian);
  // Shows the settings as the file has them, modally.
  void run();

  QLineEdit* EditServer = nullptr;
  QCheckBox* CheckShare = nullptr;
  QLabel* Problem = nullptr;
  QLabel* Status = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void okClicked();
  void showStatus();

  const IniFile& ini_;
  SettingsWrite write_;
  DailySender& sender_;
  bool russian_ = true;
};

} // namespace zarn
