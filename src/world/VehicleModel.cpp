/*
 * Before each drawn frame, turns the object's movement, the truck's steering and the tailgate
 * animator's state into part rotations on the renderer. Roll and gate opening build up from frame
 * to frame, while steering is read afresh. Part indices are looked up again only when the
 * renderer's model changes.
 */
#include "world/VehicleModel.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "kits/TruckController.h"
#include "scene/Animator.h"
#include "scene/MeshRenderer.h"
#include "scene/Model.h"

namespace hh {
namespace {

// The search starts at the object itself and climbs, so the nearest controller wins.
const TruckController* steeringOf(const GameObject& o) {
  for (const GameObject* at = &o; at; at = at->parent()) {
    if (const auto* truck = at->getComponent<TruckController>()) return truck;
  }
  return nullptr;
}

}  // namespace

void VehicleModel::beforeDraw() {
  auto* renderer = gameObject().getComponent<MeshRenderer>();
  if (!renderer || !renderer->model()) return;
  if (renderer->model() != model_) {
    model_ = renderer->model();
    const char* names[] = {"WheelFL", "WheelFR", "WheelBL", "WheelBR", "WheelL", "WheelR"};
    for (int i = 0; i < 6; ++i)
      wheels_[i] = model_->find(names[i]);
    gate_ = model_->find("Tailgate");
  }
  Transform& t = transform();
  Vec3 now = t.position();
  // The first frame has no earlier position, so it counts as no travel instead of a jump from the
  // default last_.
  float forward = placed_ ? dot(now - last_, t.forward()) : 0.0f;
  last_ = now;
  placed_ = true;
  float radius = wheelRadius * std::max(std::abs(t.lossyScale().y), 0.05f);
  // Travel over radius is an angle in radians: 0.1 m on a 0.5 m wheel adds about 11.5 degrees.
  // fmod keeps the sum within one turn either way.
  if (radius > 1e-4f) rolled_ = std::fmod(rolled_ + forward / radius * kRadToDeg, 360.0f);

  Quat roll = Quat::axisAngle(Vec3::right(), rolled_);
  const TruckController* truck = steeringOf(gameObject());
  Quat steer = Quat::axisAngle(Vec3::up(), truck ? truck->wheelAngle() : 0.0f);
  for (int i = 0; i < 6; ++i)
    renderer->setPartRotation(wheels_[i], i < 2 ? steer * roll : roll);

  float dt = engine().time().deltaTime;
  const Animator* gate = tailgate.get();
  bool open = gate && gate->enabled() && gate->gameObject().activeInHierarchy();
  // The gate moves by 2.5 per second, so a full swing takes 0.4 s and can reverse midway.
  open_ = std::clamp(open_ + (open ? dt : -dt) * 2.5f, 0.0f, 1.0f);
  renderer->setPartRotation(gate_, Quat::axisAngle(Vec3::right(), -92 * open_));
}

void VehicleModel::bind(TypeBuilder<VehicleModel>& t) {
  t.field("wheelRadius", &VehicleModel::wheelRadius);
  t.field("tailgate", &VehicleModel::tailgate);
}

}  // namespace hh
