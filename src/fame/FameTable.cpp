#include "fame/FameTable.h"

#include "settings/Text.h"

namespace zarn {
namespace {

constexpr const char* Fame = "fame";

std::string defaultName(int k) {
  return std::to_string(k) + ". ";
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
    entry.Name = utf8Left(ini.readString(Fame, "Name" + suffix, defaultName(k)), MaxNameLength);
    entry.Score = ini.readInteger(Fame, "Score" + suffix, 0);
  }
}

IniFile::WriteResult FameTable::save(IniFile& ini) const {
  IniFile::Batch batch;
  for (int k = 1; k <= Places; ++k) {
    batch.writeInteger(Fame, "Score" + std::to_string(k), place(k).Score);
  }
  for (int k = 1; k <= Places; ++k) {
    batch.writeString(Fame, "Name" + std::to_string(k), place(k).Name);
  }
  return ini.write(batch);
}

int FameTable::insert(std::int32_t lastScore, std::string_view playerName) {
  for (std::size_t k = 0; k < places_.size(); ++k) {
    if (lastScore >= places_[k].Score) {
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
    entry = {};
  }
}

} // namespace zarn
