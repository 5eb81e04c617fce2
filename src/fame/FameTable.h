#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameLimits.h"
#include "settings/IniFile.h"

namespace zarn {

struct FameEntry {
  std::string Name; // at most FameTable::MaxNameLength characters
  std::int32_t Score = 0;
  friend bool operator==(const FameEntry&, const FameEntry&) = default;
};

// What one window did to the hall of fame since it last wrote it: a clear,
// then the entries its games made, oldest first.
struct FameChanges {
  bool cleared = false;
  std::vector<FameEntry> entries;
};

// The eight best final scores, place 1 first, as kept in the section "fame".
//
// Several windows may share one settings file, so a window's write must not
// undo another's. Under the file's lock the table is read as it stands on
// disk. If it is, as stored, the table this window had before its changes,
// no one else has written it and the window's own table is written as it
// is. Otherwise the window's changes are made to the table on disk: emptied
// if the window cleared it, then each entry the window made inserted by the
// insertion rule, oldest first. Entries of two windows thus rank as if one
// window had made them in the order of the writes (an equal score written
// later ranks above), and a clear empties the table on disk, whoever's
// entries it held. Either way the window's table is then the one written.
class FameTable {
public:
  static constexpr int Places = FamePlaces;
  static constexpr std::size_t MaxNameLength = 20;

  // The table of a settings file without a "fame" section: "1. " .. "8. ", all 0.
  FameTable();

  void load(const IniFile& ini);
  // Score1..Score8, then Name1..Name8, as one file replacement.
  IniFile::WriteResult save(IniFile& ini) const;
  // Stores this table, which is `base` with `changes` made to it, into a
  // file that other windows write too, as described above; a write that
  // fails is made again by the file's next write. Afterwards this table is
  // the one written, or after a failure the one that would have been.
  IniFile::WriteResult saveOver(IniFile& ini, const FameTable& base, FameChanges changes);
  // `changes` made to this table.
  void apply(const FameChanges& changes);

  // Enters `lastScore` at the first place whose score it reaches, so a new
  // score ranks above an older equal one; the places below move down and the
  // old last place drops out. Returns the place taken (1..8), or 0 when the
  // score is below the last place and nothing changed.
  int insert(std::int32_t lastScore, std::string_view playerName);

  void clear();

  // Place k (1..Places) as it stood in a recorded game's table; any other k
  // changes nothing.
  void set(int k, FameEntry entry);

  // Score of the last place: what a final score must beat to ask for a name.
  std::int32_t minScore() const { return places_.back().Score; }

  // Place k, 1-based.
  const FameEntry& place(int k) const { return places_.at(static_cast<std::size_t>(k - 1)); }
  const std::array<FameEntry, Places>& places() const { return places_; }

private:
  IniFile::Batch batch() const;

  std::array<FameEntry, Places> places_;
};

} // namespace zarn
