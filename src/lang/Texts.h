#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zarn {

// One caption of the interface in both languages, named by its window and
// control ("caption" for the window's own title).
struct UiText {
  std::string_view window;
  std::string_view control;
  std::string_view russian;
  std::string_view english;
};

// Every text that follows the interface language, in one table.
std::span<const UiText> uiTexts();

// The text of `control` in `window`; empty when the table does not have it.
std::string_view uiText(std::string_view window, std::string_view control, bool russian);

// The name of a level's layout, and the caption of its menu item: the number,
// a colon, a blank and the name in double quotes.
std::string_view levelName(int level, bool russian);
std::string levelItemCaption(int level, bool russian);

// The word after the level number in the side panel.
std::string_view levelWord(bool russian);

} // namespace zarn
