#pragma once
// The load state of one ad format.

#include <cstdint>

namespace hh {

enum class AdLoadingStatus : std::int32_t {
  NotLoaded = 0,    // nothing held or requested
  Loading = 1,      // a request is out and has not been answered
  Loaded = 2,       // an ad is held and can be shown
  NoInventory = 3,  // the last request failed; app-open ads also while on screen
};

}  // namespace hh
