/*
 * Lays a row of dashes from the truck in play to the closest waiting zone, afresh before each
 * drawn frame. beforeDraw picks the truck and the zone, lay turns the distance into dash
 * positions, and showDashes keeps a pool of copies that grows on demand and is switched on and off
 * rather than destroyed.
 */
#include "missions/GuideLine.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "kits/TruckController.h"
#include "missions/MissionSteps.h"
#include "missions/TruckZone.h"

namespace hh {
namespace {

// Height is left out, so a zone on a slope counts by its distance on the map.
float flatDistance(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

void GuideLine::beforeDraw() {
  TruckController* truck = mission::truckInPlay(trucks);
  Vec3 from = truck ? truck->transform().position() : Vec3{};
  TruckZone* zone = truck ? nearestZone(from) : nullptr;
  // Set before the early return, so target() turns null in the same frame as the line goes.
  target_ = zone;
  if (!zone) {
    showDashes(0);
    return;
  }
  lay(from, zone->transform().position());
}

TruckZone* GuideLine::nearestZone(Vec3 from) {
  // zonesSeen_ starts with all bits set, so the first call looks the tags up too.
  if (zonesSeen_ != engine().structureVersion()) {
    zonesSeen_ = engine().structureVersion();
    zones_ = mission::objectsTagged(engine(), zoneTags);
  }
  TruckZone* best = nullptr;
  float bestDistance = 0;
  for (const ObjectRef& z : zones_) {
    GameObject* o = z.get();
    auto* rules = o ? o->getComponent<TruckZone>() : nullptr;
    // Tested on every call rather than when the list is cached, so a zone drops out as soon as it
    // completes or is hidden.
    if (!rules || !rules->guided || rules->completed() || !o->activeInHierarchy()) continue;
    float d = flatDistance(from, o->transform().position());
    if (!best || d < bestDistance) best = rules, bestDistance = d;
  }
  return best;
}

void GuideLine::lay(Vec3 from, Vec3 to) {
  float length = flatDistance(from, to);
  // With a startGap of zero or more, this also keeps a zero length out of the divisions below.
  if (length <= startGap || spacing <= 0) {
    showDashes(0);
    return;
  }
  Vec3 along{(to.x - from.x) / length, 0, (to.z - from.z) / length};
  // The 1 counts the dash at startGap itself: 14 m with a gap of 4 and a spacing of 2.5 gives 10 /
  // 2.5 + 1 = 5 dashes, at 4, 6.5, 9, 11.5 and 14 m.
  int count = std::min(maxDashes, static_cast<int>((length - startGap) / spacing) + 1);
  showDashes(count);
  Quat facing = Quat::lookRotation(along);
  for (int i = 0; i < count; ++i) {
    float at = startGap + spacing * static_cast<float>(i);
    Transform& t = dashes_[static_cast<std::size_t>(i)].get()->transform();
    t.setPosition({from.x + along.x * at, height, from.z + along.z * at});
    t.setRotation(facing);
  }
}

// Makes the first `count` dashes (copying the pattern as needed) active and the rest inactive.
void GuideLine::showDashes(int count) {
  GameObject* pattern = dash.get();
  if (!pattern) count = 0;
  // Dashes destroyed elsewhere leave the pool first, so the loops below can use each handle
  // without a null test.
  std::erase_if(dashes_, [](const ObjectRef& d) { return !d.get(); });
  while (static_cast<int>(dashes_.size()) < count) {
    dashes_.emplace_back(&engine().instantiate(*pattern, &gameObject()));
  }
  for (int i = 0; i < static_cast<int>(dashes_.size()); ++i) {
    GameObject* d = dashes_[static_cast<std::size_t>(i)].get();
    if (d->activeSelf() != (i < count)) d->setActive(i < count);
  }
  shown_ = count;
}

void GuideLine::bind(TypeBuilder<GuideLine>& t) {
  t.field("trucks", &GuideLine::trucks);
  t.field("dash", &GuideLine::dash);
  t.field("spacing", &GuideLine::spacing);
  t.field("startGap", &GuideLine::startGap);
  t.field("height", &GuideLine::height);
  t.field("maxDashes", &GuideLine::maxDashes);
  t.field("zoneTags", &GuideLine::zoneTags);
  t.readonly("dashesShown", &GuideLine::dashesShown);
}

}  // namespace hh
