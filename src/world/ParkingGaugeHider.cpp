#include "world/ParkingGaugeHider.h"

#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "missions/TruckZones.h"
#include "ui/Image.h"

namespace hh {

void ParkingGaugeHider::onEnable() {
  TruckZones::playerinst.with("Off_Park: playerscript.playerinst", [](TruckZones& truck) {
    setActive(truck, &TruckZones::parkingimgg, false);
    with(truck, &TruckZones::_parkingimg, [](Image& fill) { fill.gameObject().setActive(false); });
  });
}

void ParkingGaugeHider::bind(TypeBuilder<ParkingGaugeHider>&) {}

}  // namespace hh
