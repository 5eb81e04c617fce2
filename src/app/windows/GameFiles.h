#pragma once

#include <QPoint>
#include <QString>

class QMenu;
class QWidget;

namespace zarn {

// "Save the game as...": asks where, then copies the recording `file` there
// in one atomic replacement; a failure is told in a message box.
void saveGameAs(QWidget* parent, const QString& file, bool russian);

// The menu of one table row whose game is kept: watch it or save it. Returns
// true when the player chose to watch it.
bool askRowGame(QWidget* parent, const QString& file, bool russian, const QPoint& at);

} // namespace zarn
