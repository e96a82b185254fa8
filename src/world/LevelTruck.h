#pragma once
// The level's truck as the world's points and screens reach it: the trailer's loading point
// hands the level to it once every animal is aboard, and a screen hides its parking gauge. The
// truck's zone rules (missions/TruckZones) are the one truck there is; the world reaches them
// only through this, so the missions stay the one game folder that includes the others.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class LevelTruck : public Behaviour {
 public:
  static inline Ref<LevelTruck> last;  // the last created truck; missing once it is gone

  // The player drives from now on: the vehicle camera and the drive controls on, the on-foot
  // camera, the animal controls and `_back` off, the body released.
  virtual void takeTheWheel() = 0;
  // Hides the parking gauge: its frame and its fill image's object.
  virtual void hideParkingGauge() = 0;

  static void bind(TypeBuilder<LevelTruck>&) {}
};

}  // namespace hh
