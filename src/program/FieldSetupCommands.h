#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarn {

struct FieldSetupChoice;
struct Settings;

// What the field setup and add-tile-set dialogs ask of the program.
class FieldSetupCommands {
public:
  virtual ~FieldSetupCommands() = default;
  virtual const Settings& settings() const = 0;
  // OK (and, with `save`, Save): why the choice cannot be applied, or
  // nothing once it has been; an empty text when the player chose not to
  // apply it after all. A failed Save still applies; the program reports the
  // failed write itself.
  virtual std::optional<std::string> applyFieldSetup(const FieldSetupChoice& choice, bool save) = 0;
  // Del on list row `selectedIndex`: false when nothing was deleted.
  virtual bool deleteTileSet(int selectedIndex) = 0;
  // Add: the name as stored, or nothing when the table is full.
  virtual std::optional<std::string> addTileSet(std::string_view name, std::string file,
                                                int size) = 0;
};

} // namespace zarn
