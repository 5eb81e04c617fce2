/*
 * Translates between the key-value text of an IniFile and the Settings struct. Loading reads raw
 * numbers first and corrects them afterwards, because some limits depend on other settings. It
 * takes the file as const, so a corrected value reaches disk only through a later save. The saves
 * store what they are given without range checks and pass on the IniFile's WriteResult.
 */
#include "settings/Settings.h"

#include <algorithm>

#include "settings/Text.h"

namespace zarn {
namespace {

constexpr const char* Options = "options";
constexpr const char* Alias = "alias";

// Key names count from 1 with no separator: "Name" and 3 give "Name3".
std::string numbered(const char* key, int k) {
  return key + std::to_string(k);
}

} // namespace

Settings LoadSettings(const IniFile& ini) {
  const Settings defaults;
  Settings s;
  s.InitialCell = ini.readInteger(Options, "InitialCell", defaults.InitialCell);
  s.RealCell = ini.readInteger(Options, "RealCell", defaults.RealCell);
  s.FieldSize = ini.readInteger(Options, "PoleSquatre", defaults.FieldSize);
  s.TileFile = ini.readString(Options, "FileCells", defaults.TileFile);
  s.ActiveTileSet = ini.readInteger(Options, "ActiveAl", defaults.ActiveTileSet);
  s.TileSetCount = ini.readInteger(Alias, "AlCount", defaults.TileSetCount);
  for (int k = 1; k <= MaxTileSets; ++k) {
    // The entry still holds its in-class defaults here, so they serve as the fallbacks for missing
    // keys.
    TileSetEntry& alias = s.TileSets[static_cast<std::size_t>(k - 1)];
    alias.Name = utf8Left(ini.readString(Alias, numbered("Name", k), alias.Name), MaxTileSetName);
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
  // RealCell is the divisor, so it must already be at least 1 here.
  s.FieldSize = std::clamp(s.FieldSize, 1, std::min(MaxFieldSize, MaxFieldPixels / s.RealCell));
  s.TileSetCount = std::clamp(s.TileSetCount, 1, MaxTileSets);
  // Needs the corrected count: a stored count of 80 with active set 60 becomes 50 and 50.
  s.ActiveTileSet = std::clamp(s.ActiveTileSet, 1, s.TileSetCount);
  s.Speed = std::max(s.Speed, 1);
  return s;
}

// Speed and RusLang are not in this batch; their own functions save them, so the values in
// `settings` are ignored here.
IniFile::WriteResult SaveFieldSetup(IniFile& ini, const Settings& settings) {
  IniFile::Batch batch;
  batch.writeInteger(Options, "InitialCell", settings.InitialCell);
  batch.writeInteger(Options, "RealCell", settings.RealCell);
  batch.writeInteger(Options, "PoleSquatre", settings.FieldSize);
  batch.writeString(Options, "FileCells", settings.TileFile);
  batch.writeInteger(Options, "ActiveAl", settings.ActiveTileSet);
  batch.writeInteger(Alias, "AlCount", settings.TileSetCount);
  for (int k = 1; k <= MaxTileSets; ++k) {
    const TileSetEntry& alias = settings.TileSets[static_cast<std::size_t>(k - 1)];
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
