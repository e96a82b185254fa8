#include "world/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/PlayerSettings.h"
#include "kits/FollowCamera.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "scene/MeshRenderer.h"
#include "ui/MapView.h"
#include "world/ArrowTarget.h"

namespace hh {
namespace {

float yawOf(const Transform& t) {
  Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * kRadToDeg;
}

}  // namespace

void MiniMap::start() {
  if (!PlayerSettings::read(engine().prefs()).miniMap) gameObject().setActive(false);
}

bool MiniMap::isBuilding(const GameObject& o) const {
  const auto* box = o.getComponent<BoxCollider>();
  if (!box || box->isTrigger() || o.getComponentInParent<Rigidbody>()) return false;
  Vec3 scale = o.transform().lossyScale();
  float height = std::abs(box->size().y * scale.y);
  float across = std::max(std::abs(box->size().x * scale.x), std::abs(box->size().z * scale.z));
  return height >= minHeight && across <= maxFootprint;
}

MapMark MiniMap::markOf(const GameObject& o, Kind kind) const {
  const Transform& t = o.transform();
  Vec3 p = t.position(), scale = t.lossyScale();
  MapMark m;
  m.x = p.x;
  m.z = p.z;
  m.yaw = yawOf(t);
  switch (kind) {
    case Kind::Road:
      m.width = std::abs(scale.x);
      m.length = std::abs(scale.z);
      m.color = roadColor;
      break;
    case Kind::Building: {
      const auto* box = o.getComponent<BoxCollider>();
      Vec3 at = t.transformPoint(box->center());
      m.x = at.x;
      m.z = at.z;
      m.width = std::abs(box->size().x * scale.x);
      m.length = std::abs(box->size().z * scale.z);
      m.color = buildingColor;
      break;
    }
    case Kind::Traffic:
      m.shape = MapMark::Shape::Dot;
      m.width = m.length = 3;
      m.color = trafficColor;
      break;
  }
  return m;
}

void MiniMap::gather() {
  candidates_.clear();
  engine().forEachObject([this](GameObject& o) {
    if (o.compareTag("traffic")) {
      candidates_.push_back({&o, Kind::Traffic, {}});
    } else if (o.getComponent<MeshRenderer>() &&
               std::find(roadNames.begin(), roadNames.end(), o.name()) != roadNames.end()) {
      candidates_.push_back({&o, Kind::Road, markOf(o, Kind::Road)});
    } else if (isBuilding(o)) {
      candidates_.push_back({&o, Kind::Building, markOf(o, Kind::Building)});
    }
  });
  // Roads first, so what stands on them is drawn over them.
  std::stable_partition(candidates_.begin(), candidates_.end(),
                        [](const Candidate& c) { return c.kind == Kind::Road; });
}

GameObject* MiniMap::player() const {
  for (const ObjectRef& c : cameras) {
    GameObject* cam = c.get();
    auto* follow = cam ? cam->getComponent<FollowCamera>() : nullptr;
    if (follow && cam->activeInHierarchy()) return follow->target.get();
  }
  return nullptr;
}

void MiniMap::place(MapView& view, const Candidate& c) {
  GameObject* o = c.object.get();
  if (!o) return;
  // Roads and buildings stand still: their marks are made once. Far off the map, not even
  // looked at.
  MapMark m = c.kind == Kind::Traffic ? markOf(*o, c.kind) : c.mark;
  float reach = view.span * 0.75f + std::max(m.width, m.length) / 2;
  if (std::abs(m.x - view.centre.x) > reach || std::abs(m.z - view.centre.z) > reach) return;
  if (o->activeInHierarchy()) view.marks.push_back(m);
}

void MiniMap::lateUpdate() {
  auto* view = gameObject().getComponent<MapView>();
  if (!view) return;
  if (seen_ != engine().structureVersion()) {
    seen_ = engine().structureVersion();
    gather();
  }
  view->marks.clear();
  GameObject* who = player();
  if (who) {
    Vec3 p = who->transform().position();
    view->centre = {p.x, 0, p.z};
  }
  for (const Candidate& c : candidates_)
    place(*view, c);
  if (ArrowTarget* a = arrow.get(); a && a->gameObject().activeInHierarchy()) {
    if (GameObject* goal = a->_target.get()) {
      Vec3 g = goal->transform().position();
      view->marks.push_back({.shape = MapMark::Shape::Dot,
                             .x = g.x,
                             .z = g.z,
                             .width = 7,
                             .length = 7,
                             .color = goalColor,
                             .keepInside = true});
    }
  }
  if (who) {
    Vec3 p = who->transform().position();
    view->marks.push_back({.shape = MapMark::Shape::Pointer,
                           .x = p.x,
                           .z = p.z,
                           .width = 6,
                           .length = 9,
                           .yaw = yawOf(who->transform()),
                           .color = playerColor});
  }
}

void MiniMap::bind(TypeBuilder<MiniMap>& t) {
  t.field("cameras", &MiniMap::cameras);
  t.field("arrow", &MiniMap::arrow);
  t.field("roadNames", &MiniMap::roadNames);
  t.field("minHeight", &MiniMap::minHeight);
  t.field("maxFootprint", &MiniMap::maxFootprint);
  t.field("roadColor", &MiniMap::roadColor);
  t.field("buildingColor", &MiniMap::buildingColor);
  t.field("trafficColor", &MiniMap::trafficColor);
  t.field("goalColor", &MiniMap::goalColor);
  t.field("playerColor", &MiniMap::playerColor);
}

}  // namespace hh
