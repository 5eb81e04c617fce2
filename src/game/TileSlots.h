#pragma once

#include "game/GameState.h"

namespace zarn {

// The tile slots the rules draw with. The snake's parts are a base plus the
// segment's shape code.
namespace tiles {

inline constexpr int Floor = 0;
inline constexpr int HorizontalEdge = 1;
inline constexpr int VerticalEdge = 2;
inline constexpr int Junction = 3;          // where walls cross or meet
inline constexpr int TopRightCorner = 4;    // joins top and right: bottom-left of the border
inline constexpr int BottomRightCorner = 5; // joins bottom and right: top-left of the border
inline constexpr int TopLeftCorner = 6;     // joins top and left: bottom-right of the border
inline constexpr int BottomLeftCorner = 7;  // joins bottom and left: top-right of the border
inline constexpr int HeadBase = 8;
inline constexpr int BodyBase = 12;
inline constexpr int TailBase = 16; // also the body corners, shape codes 4..7
inline constexpr int Food = 24;
inline constexpr int Shot = 25;
inline constexpr int Life = 26;
inline constexpr int Death = 27;
inline constexpr int Drug = 28;
inline constexpr int GateLeft = 29;
inline constexpr int GateRight = 30;

// The snake's pictures: a head, a straight body piece or a tail travelling
// `direction`, and a body corner.
constexpr int head(Direction direction) {
  return HeadBase + code(direction);
}
constexpr int body(Direction direction) {
  return BodyBase + code(direction);
}
constexpr int tail(Direction direction) {
  return TailBase + code(direction);
}
constexpr int corner(Segment segment) {
  return TailBase + code(segment);
}

} // namespace tiles
} // namespace zarn
