// The engine's set-up, and the captions several parts of the rules share.
#include "game/Engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zarn {

std::int64_t roundScore(double value) {
  // nearbyint follows the current rounding mode, which is round-half-even
  // unless someone changed it; the rules want exactly that.
  const double rounded = std::nearbyint(value);
  constexpr auto lo = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  constexpr auto hi = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int64_t>(std::clamp(rounded, lo, hi));
}

Engine::Engine(GamePorts ports, Board board, std::optional<std::uint32_t> seed)
    : ports_(ports), seed_(seed) {
  setBoard(board);
  // A usable snake from the first moment, even if the board is never built.
  resetSnake();
  closeGate();
}

void Engine::setBoard(Board board) {
  board.FieldSize = std::clamp(board.FieldSize, 1, MaxFieldSize);
  board.RealCell = std::max(board.RealCell, 1);
  // A closed gate lies two cells above the field, where none of it shows;
  // measured in the old cells, a larger cell would reach into the border.
  const bool closed = state_.ExitX == -board_.RealCell && state_.ExitY == -2 * board_.RealCell;
  board_ = board;
  if (closed) {
    closeGate();
  }
}

void Engine::prepareStart() {
  closeGate();
  state_.FameEntryPending = false;
}

void Engine::prepareBoard() {
  freshRound();
  state_.Score = 0.0;
  ports_.panel.setCaption(Label::Score, "0");
  state_.ExitLength = 2 * board_.FieldSize;
}

void Engine::ensureRoom(std::size_t entries) {
  if (state_.Body.size() < entries) {
    state_.Body.resize(entries);
    state_.Shape.resize(entries);
  }
}

void Engine::showScore() {
  ports_.panel.setCaption(Label::Score, std::to_string(roundScore(state_.Score)));
}

void Engine::showLevel() {
  ports_.windows.showLevel(state_.Level, false);
}

} // namespace zarn
