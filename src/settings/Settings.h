#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "board/BoardLimits.h"
#include "game/GameLimits.h"
#include "settings/IniFile.h"

namespace zarn {

inline constexpr int MaxTileSets = 50;
inline constexpr std::size_t MaxTileSetName = 20;

// One tile set: a tile sheet file and the side of its cells.
struct TileSetEntry {
  std::string Name = "Zarn"; // at most MaxTileSetName characters
  std::string File = "zarn9.bmp";
  int Size = 9;
  friend bool operator==(const TileSetEntry&, const TileSetEntry&) = default;
};

// The settings that survive a restart. TileSets[k - 1] holds tile set k; the
// table always has all 50 entries, of which 1..TileSetCount are offered.
struct Settings {
  int InitialCell = 9;
  int RealCell = 9;
  int FieldSize = 30;
  std::string TileFile = "zarn9.bmp";
  int ActiveTileSet = 1;
  int TileSetCount = 1;
  std::array<TileSetEntry, MaxTileSets> TileSets{};
  bool RusLang = true;
  int Speed = DefaultSpeed;
  friend bool operator==(const Settings&, const Settings&) = default;
};

// Reads every setting, each with its default. Values that would leave the
// game without a sound board are brought to the nearest sound one: TileSetCount
// into 1..50, ActiveTileSet into 1..TileSetCount, InitialCell, RealCell and every tile
// set's Size into 1..MaxCellSide, FieldSize into 1..MaxFieldSize and then
// down to what MaxFieldPixels leaves room for at RealCell, Speed to at least 1.
// Tile set names are cut to 20 characters.
Settings LoadSettings(const IniFile& ini);

// The field setup's Save: options/InitialCell, RealCell, PoleSquatre,
// FileCells, ActiveAl; alias/AlCount; then Name k, File k, Size k for all 50
// tile sets, used or not. One file replacement.
IniFile::WriteResult SaveFieldSetup(IniFile& ini, const Settings& settings);

IniFile::WriteResult SaveSpeed(IniFile& ini, int speed);
IniFile::WriteResult SaveRusLang(IniFile& ini, bool russian);

} // namespace zarn
