#pragma once

#include <string>

#include "ports/Label.h"
#include "ports/SpeedItem.h"

namespace zarn {

// The side panel's captions and the menu's check marks: they only mirror
// state that lives elsewhere.
class PanelPort {
public:
  virtual ~PanelPort() = default;
  virtual void setCaption(Label label, const std::string& text) = 0;
  // The level menu's item 0..10 bears the mark.
  virtual void markLevel(int level) = 0;
  virtual void markSpeed(SpeedItem item) = 0;
  // The two sound switches and the language pair.
  virtual void markSounds(bool allSounds, bool stepSound) = 0;
  virtual void markLanguage(bool russian) = 0;
};

} // namespace zarn
