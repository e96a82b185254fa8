#include "missions/TruckZone.h"

#include "core/Log.h"
#include "core/TypeBuilder.h"

namespace hh {

float TruckZone::fillStep(float stepSeconds) const {
  if (fillSeconds > 0) return stepSeconds / fillSeconds;
  Log::debug("TruckZone: " + gameObject().name() + " has fillSeconds " +
             std::to_string(fillSeconds) + "; its gauge fills at once");
  return 1;
}

void TruckZone::bind(TypeBuilder<TruckZone>& t) {
  t.field("completesLevel", &TruckZone::completesLevel);
  t.field("completeAfter", &TruckZone::completeAfter);
  t.field("writesFlag", &TruckZone::writesFlag);
  t.field("raisesUnlock", &TruckZone::raisesUnlock);
  t.field("frees", &TruckZone::frees);
  t.field("putsTruckAway", &TruckZone::putsTruckAway);
  t.field("keepsVehicleCamera", &TruckZone::keepsVehicleCamera);
  t.field("marksYellow", &TruckZone::marksYellow);
  t.field("after", &TruckZone::after);
  t.field("hides", &TruckZone::hides);
  t.field("fillSeconds", &TruckZone::fillSeconds);
  t.field("guided", &TruckZone::guided);
  t.readonly("completed", &TruckZone::completed);
}

}  // namespace hh
