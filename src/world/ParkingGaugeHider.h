#pragma once
// On activation hides the parking gauge of the last created truck (LevelTruck::last, the
// registered `playerscript`): its gauge frame `parkingimgg` and its fill image's object
// `_parkingimg`.

#include "core/Behaviour.h"

namespace hh {

class ParkingGaugeHider : public Behaviour {
 public:
  void onEnable() override;

  static void bind(TypeBuilder<ParkingGaugeHider>& t);
};

}  // namespace hh
