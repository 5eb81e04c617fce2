#pragma once

#include "ports/Position.h"

namespace zarn {

// The field image: it keeps its picture between draws.
class FieldPort {
public:
  virtual ~FieldPort() = default;
  // An opaque copy of tile slot `slot` with its top-left corner at pixel
  // position `at`. Positions outside the field are clipped.
  virtual void drawTile(int slot, Position at) = 0;
};

} // namespace zarn
