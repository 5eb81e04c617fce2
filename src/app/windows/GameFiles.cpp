/*
 * Saves a copy of a kept recording and runs the menu of a table row; both block until the player
 * has answered.
 */
#include "app/windows/GameFiles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include <string>

#include "app/widgets/QtText.h"
#include "lang/AppInfo.h"
#include "program/KeptGames.h"

namespace zarn {

void saveGameAs(QWidget* parent, const QString& file, bool russian) {
  const QString target = QFileDialog::getSaveFileName(
      parent, uiQText(Text::SaveGameAs, russian), QDir::home().filePath(QFileInfo(file).fileName()),
      uiQText(Text::RecordingFilesFilter, russian));
  // The file dialog returns an empty name when cancelled.
  if (target.isEmpty()) {
    return;
  }
  std::string error;
  if (!copyGame(toStdString(file), toStdString(target), russian, error)) {
    QMessageBox::warning(parent, toQString(AppTitle),
                         uiQText(Text::MessageSaveGameFailed, russian) + "\n" + toQString(error));
  }
}

bool askRowGame(QWidget* parent, const QString& file, bool russian, const QPoint& at) {
  QMenu menu(parent);
  QAction* watch = menu.addAction(uiQText(Text::WatchThisGame, russian));
  QAction* save = menu.addAction(uiQText(Text::SaveGameAs, russian));
  // exec returns null when the menu is dismissed, which matches neither action. Saving is finished
  // here and returns false; only watching is left to the caller.
  const QAction* chosen = menu.exec(at);
  if (chosen == save) {
    saveGameAs(parent, file, russian);
  }
  return chosen == watch;
}

} // namespace zarn
