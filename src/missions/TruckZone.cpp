/*
 * Judges how well a truck stands in a zone and keeps the zone's marker and gauge speed in line
 * with that. check() starts from a result that passes and clears a flag for each demand the truck
 * misses, so a demand the zone does not make cannot fail it. showLinedUp() then takes the outcome
 * and swaps the marker's colour, remembering the one it replaced. fillStep() turns a time step
 * into a share of the gauge.
 */
#include "missions/TruckZone.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "physics/BoxCollider.h"
#include "scene/MeshRenderer.h"

namespace hh {

namespace {
constexpr float kRadToDeg = 57.2957795f;

// The trigger box of the zone: the first box collider on its object.
const BoxCollider* boxOf(const GameObject& o) {
  for (const BoxCollider* b : o.getComponents<BoxCollider>()) {
    if (b->isTrigger()) return b;
  }
  // With no trigger among them, the first box of any kind serves; null when there is none.
  return o.getComponent<BoxCollider>();
}

// Whether every corner of the truck's box, seen from above, lies inside the zone's box (both in
// the zone's own units, which its collider's size is given in).
bool footprintInside(const GameObject& truck, const GameObject& zone) {
  const BoxCollider* own = truck.getComponent<BoxCollider>();
  const BoxCollider* lines = boxOf(zone);
  // Without both boxes nothing can be measured, and the truck counts as outside.
  if (!own || !lines) return false;
  Vec3 half = own->size() * 0.5f, c = own->center();
  Vec3 zoneHalf = lines->size() * 0.5f, zoneCentre = lines->center();
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      // The corner goes from the truck's space through the world into the zone's, so rotation and
      // scale of both are accounted for before the comparison with the unscaled box size. With a
      // box 4 wide centred on 0, a corner at x = 2 is inside and one at 2.1 is not.
      Vec3 corner = truck.transform().transformPoint({c.x + sx * half.x, c.y, c.z + sz * half.z});
      Vec3 in = zone.transform().inverseTransformPoint(corner);
      if (std::abs(in.x - zoneCentre.x) > zoneHalf.x || std::abs(in.z - zoneCentre.z) > zoneHalf.z)
        return false;
    }
  }
  return true;
}

// Degrees between the truck's nose and the bay's +z, seen from above (0..180).
float headingOff(const GameObject& truck, const GameObject& zone) {
  Vec3 a = truck.transform().forward(), b = zone.transform().forward();
  float turn = std::atan2(a.x, a.z) - std::atan2(b.x, b.z);
  // The remainder wraps the difference to the short way round: headings of 170 and -170 differ by
  // 340, which becomes -20 and so 20.
  return std::abs(std::remainder(turn * kRadToDeg, 360.0f));
}
}  // namespace

bool TruckZone::asksManoeuvre() const {
  // reverseIn alone asks for nothing, as check() reads it only when lineUp is above 0.
  return insideLines || lineUp > 0 || stillBelow > 0 || hitchPoint.id();
}

TruckZone::Manoeuvre TruckZone::check(const GameObject& truck, float speed) const {
  Manoeuvre m;
  const GameObject& zone = gameObject();
  if (insideLines && !footprintInside(truck, zone)) m.linedUp = false;
  if (lineUp > 0) {
    float off = headingOff(truck, zone);
    // With lineUp 10, an angle of 175 is 5 short of pointing straight back and counts as against.
    bool along = off <= lineUp, against = 180 - off <= lineUp;
    if (reverseIn ? !against : !(along || against)) m.linedUp = false;
  }
  // A reference that is set but leads to no object still counts as a demand, and fails below.
  if (hitchPoint.id()) {
    const GameObject* point = hitchPoint.get();
    const GameObject* ball = truck.find("Body/Hitch/TowBall");
    if (!point || !ball) {
      Log::debug("TruckZone: " + zone.name() + " has no hitch point or the truck no tow ball");
      m.linedUp = false;
    } else {
      Vec3 d = ball->transform().position() - point->transform().position();
      if (std::hypot(d.x, d.z) > hitchTolerance) m.linedUp = false;
    }
  }
  if (stillBelow > 0 && std::abs(speed) >= stillBelow) m.still = false;
  return m;
}

void TruckZone::showLinedUp(bool linedUp, std::size_t markerChild) {
  GameObject* marker = gameObject().child(markerChild);
  MeshRenderer* r = marker ? marker->getComponent<MeshRenderer>() : nullptr;
  if (!r) return;
  if (linedUp) {
    // Stored only once; a second call while lined up would otherwise save linedUpColor as the
    // marker's own.
    if (!restColor_) restColor_ = r->color();
    r->setColor(linedUpColor);
  } else if (restColor_) {
    r->setColor(*restColor_);
    restColor_.reset();
  }
}

float TruckZone::fillStep(float stepSeconds) const {
  // Also keeps a zero out of the division.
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
  t.field("insideLines", &TruckZone::insideLines);
  t.field("lineUp", &TruckZone::lineUp);
  t.field("reverseIn", &TruckZone::reverseIn);
  t.field("stillBelow", &TruckZone::stillBelow);
  t.field("hitchPoint", &TruckZone::hitchPoint);
  t.field("hitchTolerance", &TruckZone::hitchTolerance);
  t.field("linedUpColor", &TruckZone::linedUpColor);
  t.field("guided", &TruckZone::guided);
  t.readonly("completed", &TruckZone::completed);
}

}  // namespace hh
