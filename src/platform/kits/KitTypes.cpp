/*
 * Enters the kit components in the type registry, each with "Behaviour" as its base.
 */
#include "kits/KitTypes.h"

#include "core/TypeBuilder.h"
#include "kits/CrashShake.h"
#include "kits/FillTween.h"
#include "kits/FollowCamera.h"
#include "kits/Joystick.h"
#include "kits/ScaleTween.h"
#include "kits/TruckController.h"
#include "kits/WaypointMover.h"
#include "kits/WheelSpinner.h"

namespace hh {

// The type and base names are plain strings, so the compiler does not catch a misspelt one.
void registerKitTypes(TypeRegistry& r) {
  r.add<TruckController>("TruckController", "Behaviour");
  r.add<FollowCamera>("FollowCamera", "Behaviour");
  r.add<Joystick>("Joystick", "Behaviour");
  r.add<WaypointMover>("WaypointMover", "Behaviour");
  r.add<WheelSpinner>("WheelSpinner", "Behaviour");
  r.add<ScaleTween>("ScaleTween", "Behaviour");
  r.add<FillTween>("FillTween", "Behaviour");
  r.add<CrashShake>("CrashShake", "Behaviour");
}

}  // namespace hh
