#pragma once

#include <QDialog>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zarn {

class FieldSetupCommands;
class SpinEdit;
class FieldSetupDialog;

// The add-tile-set dialog, shown without waiting over the field setup dialog
// that owns it. Filled once from the active tile set; every later opening
// shows what its fields held when it was last left. An Add appends the new
// set to the table and to the field setup dialog's list at once
// and closes the dialog; nothing checks the name, the file or the size.
class AddTileSetDialog : public QDialog {
  Q_OBJECT

public:
  AddTileSetDialog(FieldSetupCommands& commands, FieldSetupDialog& fieldSetupDialog);

  void applyLanguage(bool russian);
  // Where the file chooser opens: the folder of the shipped tile sets.
  void setPictureFolder(const QString& folder);

public slots:
  void chooseFileClicked();
  void addClicked();
  void cancelClicked();

private:
  void fillIn();

  FieldSetupCommands& commands_;
  FieldSetupDialog& formSet_;

  QLineEdit* NameEdit = nullptr;
  QLineEdit* FileEdit = nullptr;
  QToolButton* OpenFile = nullptr;
  QLabel* CellSizeLabel = nullptr;
  SpinEdit* EditinFile = nullptr;
  QPushButton* BtnAddN = nullptr;
  QPushButton* BtnCan = nullptr;
  QFileDialog* OpenDialog1 = nullptr;
};

} // namespace zarn
