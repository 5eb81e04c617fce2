#include "app/windows/GameTable.h"

#include "app/widgets/QtText.h"
#include "app/windows/GameFiles.h"

namespace zarn {

GameTable::GameTable(FameCommands& commands, QWidget* parent)
    : QDialog(parent), commands_(commands) {}

void GameTable::playGame(const QString& game) {
  if (!game.isEmpty()) {
    // The game plays in the main window once this one has closed.
    watch_ = toStdString(game);
    accept();
  }
}

void GameTable::offerGame(const QString& game, const QPoint& at) {
  if (!game.isEmpty() && askRowGame(this, game, russian_, at)) {
    playGame(game);
  }
}

} // namespace zarn
