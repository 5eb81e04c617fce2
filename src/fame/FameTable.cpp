/*
 * Keeps the ranked places in memory and carries them to and from the "fame" section of the
 * settings file. Both ways of writing take their keys from batch(): save writes the table as it
 * stands, while saveOver may first replay the window's changes through apply and insert on the
 * table read from disk.
 */
#include "fame/FameTable.h"

#include <utility>

#include "fame/MergedWrite.h"
#include "settings/Text.h"

namespace zarn {
namespace {

constexpr const char* Fame = "fame";

std::string defaultName(int k) {
  return std::to_string(k) + ". ";
}

// The places as the settings file gives them back once written: a name
// loses the blanks around it.
std::array<FameEntry, FameTable::Places> stored(const FameTable& table) {
  IniFile scratch;
  scratch.openInMemory();
  table.save(scratch);
  FameTable back;
  back.load(scratch);
  return back.places();
}

} // namespace

FameTable::FameTable() {
  for (int k = 1; k <= Places; ++k) {
    places_[static_cast<std::size_t>(k - 1)] = {defaultName(k), 0};
  }
}

void FameTable::load(const IniFile& ini) {
  for (int k = 1; k <= Places; ++k) {
    FameEntry& entry = places_[static_cast<std::size_t>(k - 1)];
    const std::string suffix = std::to_string(k);
    // A missing key gives that place's default, so nothing the table held before survives a load.
    entry.Name = utf8Left(ini.readString(Fame, "Name" + suffix, defaultName(k)), MaxNameLength);
    entry.Score = ini.readInteger(Fame, "Score" + suffix, 0);
  }
}

IniFile::Batch FameTable::batch() const {
  IniFile::Batch batch;
  for (int k = 1; k <= Places; ++k) {
    batch.writeInteger(Fame, "Score" + std::to_string(k), place(k).Score);
  }
  for (int k = 1; k <= Places; ++k) {
    batch.writeString(Fame, "Name" + std::to_string(k), place(k).Name);
  }
  return batch;
}

IniFile::WriteResult FameTable::save(IniFile& ini) const {
  return ini.write(batch());
}

IniFile::WriteResult FameTable::saveOver(IniFile& ini, const FameTable& base, FameChanges changes) {
  auto [result, written] = writeMerged(
      ini, *this,
      [](const IniFile& current) {
        FameTable onDisk;
        onDisk.load(current);
        return onDisk;
      },
      [before = stored(base)](const FameTable& onDisk) { return stored(onDisk) == before; },
      [changes = std::move(changes)](FameTable& onDisk) { onDisk.apply(changes); },
      [](const FameTable& table) { return table.batch(); });
  *this = std::move(written);
  return result;
}

void FameTable::apply(const FameChanges& changes) {
  // Clearing comes first; after the loop it would wipe the new entries too.
  if (changes.cleared) {
    clear();
  }
  for (const FameEntry& entry : changes.entries) {
    insert(entry.Score, entry.Name);
  }
}

int FameTable::insert(std::int32_t lastScore, std::string_view playerName) {
  for (std::size_t k = 0; k < places_.size(); ++k) {
    if (lastScore >= places_[k].Score) {
      // Moving from the bottom up copies each place before it is overwritten. With scores 50, 30,
      // 20, a new 30 takes place 2 and the old 30 moves to place 3.
      for (std::size_t j = places_.size() - 1; j > k; --j) {
        places_[j] = places_[j - 1];
      }
      places_[k] = {utf8Left(playerName, MaxNameLength), lastScore};
      return static_cast<int>(k + 1);
    }
  }
  return 0;
}

void FameTable::set(int k, FameEntry entry) {
  if (k >= 1 && k <= Places) {
    entry.Name = utf8Left(entry.Name, MaxNameLength);
    places_[static_cast<std::size_t>(k - 1)] = std::move(entry);
  }
}

void FameTable::clear() {
  for (FameEntry& entry : places_) {
    // A cleared place has an empty name, not the numbered one the constructor gives.
    entry = {};
  }
}

} // namespace zarn
