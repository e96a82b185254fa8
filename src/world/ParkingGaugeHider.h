#pragma once
// On activation hides the truck's parking gauge: the gauge frame `parkingimgg` and the fill
// image's object `_parkingimg` of the last created truck (`TruckZones::playerinst`, the registered
// `playerscript`).

#include "core/Behaviour.h"

namespace hh {

class ParkingGaugeHider : public Behaviour {
 public:
  void onEnable() override;

  static void bind(TypeBuilder<ParkingGaugeHider>& t);
};

}  // namespace hh
