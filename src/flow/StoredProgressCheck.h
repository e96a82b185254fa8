#pragma once
// Saves written by hand or by another program may hold counts no play ever makes. Read at start-up
// before any behaviour sees them, each value out of its range is taken as the nearest sound one
// and written back, with one log line for each: an unlock count below 1 as 1 (level 1 is always
// open), a level key outside its mode's levels as the nearest level, a coin counter below 0 as 0,
// a window side below 0 or beyond the largest window as the nearest size.

#include <array>

#include "flow/ProgressKeys.h"

namespace hh {

class Preferences;

// `levelCounts`: each mode's number of levels, in the order of kModes (0: the data has none).
void mendStoredProgress(Preferences& prefs, const std::array<int, kModes.size()>& levelCounts);

}  // namespace hh
