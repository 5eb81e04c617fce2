#pragma once

#include <cstdint>
#include <string>

#include "fame/DailyTable.h"

namespace zarn::test {

// A place of the daily table as one line, so that a test compares text: GCC
// 12 at -O3 sees a use of uninitialized memory in a DailyPlace temporary that
// is not there.
inline std::string placeText(const std::string& name, std::int64_t score, const std::string& game) {
  return name + " " + std::to_string(score) + " " + game;
}

inline std::string placeText(const DailyPlace& place) {
  return placeText(place.entry.Name, place.entry.Score, place.game);
}

} // namespace zarn::test
