#pragma once

// The daily table lives with the hall of fame; this name stays for code that
// still includes it here.
#include "fame/DailyTable.h"
