#pragma once

#include "app/field/FieldView.h"
#include "app/field/TileSet.h"
#include "ports/FieldPort.h"

namespace zarn::test {

// The field as the main window shows it: the rules' tile slots drawn from a
// tile set into the real field view. Another port may watch every draw.
class ViewField : public FieldPort {
public:
  ViewField(const TileSet& tiles, FieldView& view, FieldPort* also = nullptr)
      : tiles_(tiles), view_(view), also_(also) {}

  void drawTile(int slot, Position at) override {
    view_.drawTile(slot, tiles_.tile(slot), at.x, at.y);
    if (also_ != nullptr) {
      also_->drawTile(slot, at);
    }
  }

private:
  const TileSet& tiles_;
  FieldView& view_;
  FieldPort* also_;
};

} // namespace zarn::test
