#pragma once

#include <QDialog>

#include <array>

#include "fame/FameTable.h"

class QLabel;
class QPushButton;

namespace zarn {

class IniFile;
class Shell;
class TFormName;
struct GameState;

// The hall of fame window. It reads the table from the settings file once,
// takes the score a finished game hands over each time it is shown, and
// writes the table back every time it closes, however it is closed.
class TFormFame : public QDialog {
  Q_OBJECT

public:
  // The table is loaded from `ini` here; `state` hands over LastScore and
  // FameEntryPending, `formName` the player's name, `shell` the sound switch
  // and the cues.
  TFormFame(FameTable& table, GameState& state, const TFormName& formName, Shell& shell,
            IniFile& ini, QWidget* parent = nullptr);

  void applyLanguage(bool russian);

  // Every way of closing ends here: OK, the close box, Escape, after Clear.
  void done(int result) override;

  // Row k of the table is element k - 1; each label's object name is its
  // design name.
  std::array<QLabel*, FameTable::Places> PlaceLabels{}; // Label9 .. Label16
  std::array<QLabel*, FameTable::Places> NameLabels{};  // Label1 .. Label8
  std::array<QLabel*, FameTable::Places> ScoreLabels{}; // Label1S .. Label8S
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

public slots:
  void BitBtn2Click();

protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void FormCreate();
  void FormActivate();
  void FormClose();
  void ShowTable();

  FameTable& table_;
  GameState& state_;
  const TFormName& formName_;
  Shell& shell_;
  IniFile& ini_;
  // The fanfare of a new entry waits until the player can see the entry.
  bool entryCuePending_ = false;
  bool closing_ = false;
};

} // namespace zarn
