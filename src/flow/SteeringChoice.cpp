/*
 * Reads the steering setting on enable and sets buttons and stick to opposite states from that one
 * flag. A setting changed while the object stays active shows at the next enable.
 */
#include "flow/SteeringChoice.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "flow/PlayerSettings.h"

namespace hh {

void SteeringChoice::onEnable() {
  bool byStick = PlayerSettings::read(engine().prefs()).steerByStick;
  for (const ObjectRef& b : buttons)
    setActive(b, !byStick, "SteeringChoice: buttons");
  setActive(stick, byStick, "SteeringChoice: stick");
}

void SteeringChoice::bind(TypeBuilder<SteeringChoice>& t) {
  t.field("buttons", &SteeringChoice::buttons);
  t.field("stick", &SteeringChoice::stick);
}

}  // namespace hh
