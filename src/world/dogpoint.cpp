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
  setActive(rcccam, true, "dogpoint.rcccam");
  releaseTruck();
  if (GameObject* dog = entering.parent()) {
    dog->setActive(false);
  } else {
    Log::debug("dogpoint: " + entering.name() + " has no parent to send away");
  }
  setActive(animalcontrols, false, "dogpoint.animalcontrols");
  setActive(truckcontrols, true, "dogpoint.truckcontrols");
  _target.with("dogpoint._target", [this](ArrowTarget& arrow) { arrow._target = nexttargert; });
  setActive(truckdog, true, "dogpoint.truckdog");
  setActive(back1, true, "dogpoint.back1");
  setActive(back2, false, "dogpoint.back2");
  setActive(maincam, false, "dogpoint.maincam");
  gameObject().setActive(false);
}

// The truck takes over: it must be there to be driven, and free to move.
void dogpoint::releaseTruck() {
  GameObject* truck = _player.get();
  if (!truck) {
    Log::debug("missing reference: dogpoint._player");
    return;
  }
  truck->setActive(true);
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
