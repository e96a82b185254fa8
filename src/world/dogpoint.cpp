/*
 * Hands play over from an animal to the truck when a collider tagged "animal" enters. The truck is
 * activated and its body released, the collider's parent object is switched off, cameras and
 * controls are swapped, and the arrow is pointed at its next target. It ends by deactivating its
 * own object, so the handover isn't repeated while that stays inactive.
 */
#include "world/dogpoint.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"
#include "world/ArrowTarget.h"

namespace hh {

void dogpoint::onTriggerEnter(Collider& other) {
  GameObject& entering = other.gameObject();
  if (!entering.compareTag("animal")) return;
  setActive(*this, &dogpoint::rcccam, true);
  releaseTruck();
  if (GameObject* dog = entering.parent()) {
    dog->setActive(false);
  } else {
    Log::debug("dogpoint: " + entering.name() + " has no parent to send away");
  }
  setActive(*this, &dogpoint::animalcontrols, false);
  setActive(*this, &dogpoint::truckcontrols, true);
  with(*this, &dogpoint::_target, [this](ArrowTarget& arrow) { arrow._target = nexttargert; });
  setActive(*this, &dogpoint::truckdog, true);
  setActive(*this, &dogpoint::back1, true);
  setActive(*this, &dogpoint::back2, false);
  setActive(*this, &dogpoint::maincam, false);
  gameObject().setActive(false);
}

// The truck takes over: it must be there to be driven, and free to move.
void dogpoint::releaseTruck() {
  GameObject* truck = _player.get();
  // Without a truck only this step is left out; the caller still carries out the rest of the
  // handover.
  if (!truck) {
    logMissing(boundFieldName(*this, &_player));
    return;
  }
  truck->setActive(true);
  // Replaces whatever was bound to rb with the truck's own body.
  rb = truck->getComponent<Rigidbody>();
  if (Rigidbody* body = rb.get()) body->setKinematic(false);
}

void dogpoint::bind(TypeBuilder<dogpoint>& t) {
  t.field("animalcontrols", &dogpoint::animalcontrols);
  t.field("truckcontrols", &dogpoint::truckcontrols);
  t.field("nexttargert", &dogpoint::nexttargert);
  t.field("truckdog", &dogpoint::truckdog);
  t.field("back1", &dogpoint::back1);
  t.field("back2", &dogpoint::back2);
  t.field("_target", &dogpoint::_target);
  t.field("rcccam", &dogpoint::rcccam);
  t.field("maincam", &dogpoint::maincam);
  t.field("_player", &dogpoint::_player);
  t.field("rb", &dogpoint::rb);
}

}  // namespace hh
