#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/IniFile.h"

namespace zarn {

struct FameEntry {
  std::string Name; // at most FameTable::MaxNameLength characters
  std::int32_t Score = 0;
  friend bool operator==(const FameEntry&, const FameEntry&) = default;
};

// The eight best final scores, place 1 first, as kept in the section "fame".
class FameTable {
public:
  static constexpr int Places = 8;
  static constexpr std::size_t MaxNameLength = 20;

  // The table of a settings file without a "fame" section: "1. " .. "8. ", all 0.
  FameTable();

  void load(const IniFile& ini);
  // Score1..Score8, then Name1..Name8, as one file replacement.
  IniFile::WriteResult save(IniFile& ini) const;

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
  std::array<FameEntry, Places> places_;
};

} // namespace zarn
