#include "program/FieldSetupFlow.h"

#include <utility>

#include "ports/BoardPort.h"

namespace zarn {

std::optional<std::string> FieldSetupFlow::apply(const FieldSetupChoice& choice, bool save) {
  if (std::optional<std::string> error = fieldSetupError(settings_, choice)) {
    return error;
  }
  Settings chosen = settings_;
  ApplyFieldSetup(chosen, choice);
  if (!windows_.acceptBoardSize(
          BoardSpec{chosen.FieldSize, chosen.RealCell, chosen.InitialCell, chosen.TileFile})) {
    // The player has been told; the dialog stays as it is.
    return std::string();
  }
  ApplyFieldSetup(settings_, choice);
  if (save) {
    // The values are applied whether or not the file takes them.
    report_(SaveFieldSetup(ini_, settings_));
  }
  return std::nullopt;
}

bool FieldSetupFlow::deleteTileSet(int selectedIndex) {
  return DeleteTileSet(settings_, selectedIndex);
}

std::optional<std::string> FieldSetupFlow::addTileSet(std::string_view name, std::string file,
                                                      int size) {
  return AppendTileSet(settings_, name, std::move(file), size);
}

} // namespace zarn
