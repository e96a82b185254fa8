/*
 * Hands play from the led animal to the truck within a single trigger call. The truck is released
 * by releaseTruck, and the rest is a run of switches that ends with the point turning itself off.
 * A missing truck is logged and the other switches still happen.
 */
#include "world/DogPickupPoint.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"
#include "world/ArrowTarget.h"

namespace hh {

void DogPickupPoint::onTriggerEnter(Collider& other) {
  GameObject& entering = other.gameObject();
  if (!entering.compareTag("animal")) return;
  // The vehicle camera goes on first and maincam goes off near the end, so the two overlap and
  // there is no gap between them.
  setActive(*this, &DogPickupPoint::rcccam, true);
  releaseTruck();
  if (GameObject* dog = entering.parent()) {
    dog->setActive(false);
  } else {
    Log::debug("dogpoint: " + entering.name() + " has no parent to send away");
  }
  setActive(*this, &DogPickupPoint::animalcontrols, false);
  setActive(*this, &DogPickupPoint::truckcontrols, true);
  // If nexttargert is empty the arrow loses its target and keeps its last facing.
  with(*this, &DogPickupPoint::_target,
       [this](ArrowTarget& arrow) { arrow._target = nexttargert; });
  setActive(*this, &DogPickupPoint::truckdog, true);
  setActive(*this, &DogPickupPoint::back1, true);
  setActive(*this, &DogPickupPoint::back2, false);
  setActive(*this, &DogPickupPoint::maincam, false);
  gameObject().setActive(false);
}

// The truck takes over: it must be there to be driven, and free to move.
void DogPickupPoint::releaseTruck() {
  GameObject* truck = _player.get();
  if (!truck) {
    logMissing(boundFieldName(*this, &_player));
    return;
  }
  truck->setActive(true);
  rb = truck->getComponent<Rigidbody>();
  // A truck without a rigid body is still shown; just this release is skipped.
  if (Rigidbody* body = rb.get()) body->setKinematic(false);
}

void DogPickupPoint::bind(TypeBuilder<DogPickupPoint>& t) {
  t.field("animalcontrols", &DogPickupPoint::animalcontrols);
  t.field("truckcontrols", &DogPickupPoint::truckcontrols);
  t.field("nexttargert", &DogPickupPoint::nexttargert);
  t.field("truckdog", &DogPickupPoint::truckdog);
  t.field("back1", &DogPickupPoint::back1);
  t.field("back2", &DogPickupPoint::back2);
  t.field("_target", &DogPickupPoint::_target);
  t.field("rcccam", &DogPickupPoint::rcccam);
  t.field("maincam", &DogPickupPoint::maincam);
  t.field("_player", &DogPickupPoint::_player);
  t.field("rb", &DogPickupPoint::rb);
}

}  // namespace hh
