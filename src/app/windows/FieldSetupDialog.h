#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace zarn {

class FieldSetupCommands;
class SpinEdit;
class AddTileSetDialog;

// The field setup dialog: field size, scale and tile set, and the list of
// tile sets. Created once and filled once from the program's settings; every
// later opening shows the controls as they were left. OK and Save hand the
// choice to the program and close with Accepted once it has taken it (the
// program then rebuilds the board). Cancel and the close box apply nothing.
// Add and Del change the table at once.
//
// It creates and owns the add-tile-set dialog: that dialog must be its child
// to stay usable while this one runs modally.
class FieldSetupDialog : public QDialog {
  Q_OBJECT

public:
  // `openHelp` is called with the help topic of the current language.
  FieldSetupDialog(FieldSetupCommands& commands,
                   std::function<void(const std::string& topic)> openHelp,
                   QWidget* parent = nullptr);

  // Sets the texts of this dialog and of the add-tile-set dialog, and the
  // help topic's language.
  void applyLanguage(bool russian);

  // Appends a name to the list of tile sets without moving the selection;
  // the table entry is the caller's.
  void appendTileSet(const QString& name);

  AddTileSetDialog& formAdd() { return *formAdd_; }

public slots:
  void okClicked();
  void saveClicked();
  void deleteClicked();
  void addClicked();
  void helpClicked();

private:
  void fillIn();
  int selectedRow() const;
  // Reads the controls and applies them, unless they ask for a board that
  // cannot be built: then it says why and leaves everything as it was.
  bool applyChoice(bool save);

  FieldSetupCommands& commands_;
  std::function<void(const std::string&)> openHelp_;
  bool russian_ = true;

  QListWidget* TileSetList = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLabel* LNxN = nullptr;
  SpinEdit* EditN = nullptr;
  QLabel* LRxR = nullptr;
  SpinEdit* EditReal = nullptr;
  QPushButton* BtnAdd = nullptr;
  QPushButton* BtnDel = nullptr;
  QPushButton* HelpButton = nullptr;
  QPushButton* BtnCan = nullptr;
  QPushButton* BtnSave = nullptr;
  QPushButton* BtnOk = nullptr;
  AddTileSetDialog* formAdd_ = nullptr;
};

} // namespace zarn
