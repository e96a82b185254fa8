/*
 * On activation, switches off the parkingimgg object and the object carrying the _parkingimg
 * image, both belonging to the truck held in TruckZones::playerinst.
 */
#include "world/Off_Park.h"

#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "missions/TruckZones.h"
#include "ui/Image.h"

namespace hh {

void Off_Park::onEnable() {
  TruckZones::playerinst.with("Off_Park: playerscript.playerinst", [](TruckZones& truck) {
    setActive(truck, &TruckZones::parkingimgg, false);
    with(truck, &TruckZones::_parkingimg, [](Image& fill) { fill.gameObject().setActive(false); });
  });
}

void Off_Park::bind(TypeBuilder<Off_Park>&) {}

}  // namespace hh
