/*
 * Measures a collision's knock as the change in the body's velocity since the last fixed update,
 * and passes a large enough one on as a camera shake. The measure depends on fixedUpdate having
 * run before the collision is reported.
 */
#include "kits/CrashShake.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "kits/FollowCamera.h"
#include "physics/Rigidbody.h"
#include "scene/Camera.h"

namespace hh {

void CrashShake::fixedUpdate() {
  if (auto* body = gameObject().getComponent<Rigidbody>()) before_ = body->velocity();
}

void CrashShake::onCollisionEnter(const Collision&) {
  auto* body = gameObject().getComponent<Rigidbody>();
  // A `minSpeed` of zero or less turns the shake off and keeps the division below defined.
  if (!body || !enabled() || minSpeed <= 0) return;
  float knock = (body->velocity() - before_).length();
  if (knock < minSpeed) return;
  lastKnock_ = knock;
  // With the default values a knock of 4 gives 0.25, 6 gives 0.375, and 8 or more gives 0.5.
  float amount = strength * std::min(1.0f, knock / (2 * minSpeed));
  const GameObject* self = &gameObject();
  engine().forEachObject([&](GameObject& o) {
    const Camera* camera = o.getComponent<Camera>();
    if (!o.activeInHierarchy() || !camera || !camera->enabled()) return;
    for (FollowCamera* c : o.getComponents<FollowCamera>()) {
      if (c->enabled() && c->target.get() == self) c->shake(amount);
    }
  });
}

void CrashShake::bind(TypeBuilder<CrashShake>& t) {
  t.field("minSpeed", &CrashShake::minSpeed);
  t.field("strength", &CrashShake::strength);
}

}  // namespace hh
