#include "world/ArrayExtremesProbe.h"

#include <limits>
#include <string>

#include "core/Log.h"
#include "core/TypeBuilder.h"

namespace hh {

// One pass keeps the two largest and the two smallest values seen so far.
void ArrayExtremesProbe::start() {
  max = seconmax = std::numeric_limits<int>::min();
  min = secondmin = std::numeric_limits<int>::max();
  for (int v : arr) {
    if (v > max) {
      seconmax = max;
      max = v;
    } else if (v > seconmax) {
      seconmax = v;
    }
    if (v < min) {
      secondmin = min;
      min = v;
    } else if (v < secondmin) {
      secondmin = v;
    }
  }
  Log::debug("min" + std::to_string(min));
  Log::debug("max" + std::to_string(max));
  Log::debug("secondmax" + std::to_string(seconmax));
  Log::debug("secondmin" + std::to_string(secondmin));
}

void ArrayExtremesProbe::bind(TypeBuilder<ArrayExtremesProbe>&) {}

}  // namespace hh
