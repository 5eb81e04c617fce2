/*
 * Turns the options and alias sections of an INI file into a Settings value and writes parts of it
 * back. Loading takes each value with a default behind it and brings the numbers into range, some
 * of them only after everything is read because one limit depends on another. Saving writes the
 * values as they are, without clamping, so the ranges are enforced at the next load. Both
 * directions share the section names and the key numbering, which must stay the same for a saved
 * file to load again.
 */
#include "settings/Settings.h"

#include <algorithm>

#include "settings/Text.h"

namespace zarn {
namespace {

constexpr const char* Options = "options";
constexpr const char* Alias = "alias";

// Tile set 3 gives "Name3": the number follows directly, with no blank and no leading zero.
std::string numbered(const char* key, int k) {
  return key + std::to_string(k);
}

} // namespace

Settings LoadSettings(const IniFile& ini) {
  const Settings defaults;
  Settings s;
  s.InitialCell = ini.readInteger(Options, "InitialCell", defaults.InitialCell);
  s.RealCell = ini.readInteger(Options, "RealCell", defaults.RealCell);
  s.PoleSquatre = ini.readInteger(Options, "PoleSquatre", defaults.PoleSquatre);
  s.FileCells = ini.readString(Options, "FileCells", defaults.FileCells);
  s.ActiveAl = ini.readInteger(Options, "ActiveAl", defaults.ActiveAl);
  s.AlCount = ini.readInteger(Alias, "AlCount", defaults.AlCount);
  for (int k = 1; k <= MaxAliases; ++k) {
    recPic& alias = s.Aliases[static_cast<std::size_t>(k - 1)];
    // The cut counts characters, not bytes, so a Cyrillic name of 20 letters keeps all its 40
    // bytes and no letter is split.
    alias.Name =
        utf8Left(ini.readString(Alias, numbered("Name", k), alias.Name), MaxAliasNameLength);
    alias.File = ini.readString(Alias, numbered("File", k), alias.File);
    // A tile set's Size becomes InitialCell once the set is applied.
    alias.Size =
        std::clamp(ini.readInteger(Alias, numbered("Size", k), alias.Size), 1, MaxCellSide);
  }
  s.RusLang = ini.readBool(Options, "RusLang", defaults.RusLang);
  s.Speed = ini.readInteger(Options, "Speed", defaults.Speed);

  // Cell and field sides of 0 would divide by zero when the scale is shown;
  // sides beyond a thousand would ask for an image no machine can hold.
  s.InitialCell = std::clamp(s.InitialCell, 1, MaxCellSide);
  s.RealCell = std::clamp(s.RealCell, 1, MaxCellSide);
  // RealCell has to be clamped before this line, since it is the divisor. MaxFieldPixels must not
  // be below MaxCellSide, or the quotient could reach 0 and std::clamp would get an upper bound
  // under its lower one.
  s.PoleSquatre =
      std::clamp(s.PoleSquatre, 1, std::min(MaxPoleSquatre, MaxFieldPixels / s.RealCell));
  s.AlCount = std::clamp(s.AlCount, 1, MaxAliases);
  // Relies on AlCount being clamped already: with AlCount 3 an ActiveAl of 7 becomes 3, and an
  // AlCount of 0 has become 1, so the range is not empty.
  s.ActiveAl = std::clamp(s.ActiveAl, 1, s.AlCount);
  s.Speed = std::max(s.Speed, 1);
  return s;
}

// Speed and RusLang are left out, so the file keeps whatever values it holds for them, even if
// `settings` differs.
IniFile::WriteResult SaveFieldSetup(IniFile& ini, const Settings& settings) {
  IniFile::Batch batch;
  batch.writeInteger(Options, "InitialCell", settings.InitialCell);
  batch.writeInteger(Options, "RealCell", settings.RealCell);
  batch.writeInteger(Options, "PoleSquatre", settings.PoleSquatre);
  batch.writeString(Options, "FileCells", settings.FileCells);
  batch.writeInteger(Options, "ActiveAl", settings.ActiveAl);
  batch.writeInteger(Alias, "AlCount", settings.AlCount);
  for (int k = 1; k <= MaxAliases; ++k) {
    const recPic& alias = settings.Aliases[static_cast<std::size_t>(k - 1)];
    batch.writeString(Alias, numbered("Name", k), alias.Name);
    batch.writeString(Alias, numbered("File", k), alias.File);
    batch.writeInteger(Alias, numbered("Size", k), alias.Size);
  }
  return ini.write(batch);
}

IniFile::WriteResult SaveSpeed(IniFile& ini, int speed) {
  return ini.writeInteger(Options, "Speed", speed);
}

IniFile::WriteResult SaveRusLang(IniFile& ini, bool russian) {
  return ini.writeBool(Options, "RusLang", russian);
}

} // namespace zarn
