/*
 * On activation, has the truck held in LevelTruck::last hide its own parking gauge through a
 * callback.
 */
#include "world/ParkingGaugeHider.h"

#include "core/TypeBuilder.h"
#include "world/LevelTruck.h"

namespace hh {

void ParkingGaugeHider::onEnable() {
  LevelTruck::last.with("Off_Park: playerscript.playerinst",
                        [](LevelTruck& truck) { truck.hideParkingGauge(); });
}

void ParkingGaugeHider::bind(TypeBuilder<ParkingGaugeHider>&) {}

}  // namespace hh
