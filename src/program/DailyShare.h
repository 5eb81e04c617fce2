#pragma once

#include <string>

#include "fame/DailyTable.h"

namespace zarn {

// Where a kept daily game goes besides the player's own folder: the shared
// daily table, once the player has chosen one. The front end sends it in the
// background; the program never waits for an answer.
class DailyShare {
public:
  virtual ~DailyShare() = default;
  // The recording of a daily game of `date`, as it was written to the folder.
  virtual void dailyGameKept(const DailyDate& date, const std::string& recording) = 0;
};

} // namespace zarn
