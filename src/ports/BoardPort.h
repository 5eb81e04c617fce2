#pragma once

#include <string>

namespace zarn {

// What a board build asks of the screen: a field image of `fieldSize`
// cells of `realCell` pixels and the 31 tiles cut from `tileFile`, whose
// cells are `initialCell` pixels.
struct BoardSpec {
  int fieldSize = 30;
  int realCell = 9;
  int initialCell = 9;
  std::string tileFile = "zarn9.bmp";
};

class BoardPort {
public:
  virtual ~BoardPort() = default;
  // Sizes the field (and the window around it) and cuts the tiles. False
  // with `error` set when the tile sheet does not load: the field is then
  // blank and stays so until a build succeeds.
  virtual bool buildBoard(const BoardSpec& spec, std::string& error) = 0;
};

} // namespace zarn
