#include "world/Off_Park.h"

#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "missions/playerscript.h"
#include "ui/Image.h"

namespace hh {

void Off_Park::onEnable() {
  playerscript::playerinst.with("Off_Park: playerscript.playerinst", [](playerscript& truck) {
    setActive(truck, &playerscript::parkingimgg, false);
    with(truck, &playerscript::_parkingimg,
         [](Image& fill) { fill.gameObject().setActive(false); });
  });
}

void Off_Park::bind(TypeBuilder<Off_Park>&) {}

}  // namespace hh
