#pragma once
// The dog mode's pick-up point: when a collider tagged "animal" enters, the dog (the collider's
// parent) leaves the scene and the truck takes over at once: vehicle camera `rcccam` on, the
// truck `_player` shown and its body (cached in `rb`) released, animal controls off and truck
// controls on, the guiding arrow `_target` pointed at `nexttargert`, `truckdog` and `back1`
// shown, `back2` and `maincam` hidden. Then the point deactivates its own object, so it fires
// once. Other colliders are ignored.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class ArrowTarget;
class Rigidbody;

class DogPickupPoint : public Behaviour {
 public:
  ObjectRef animalcontrols;
  ObjectRef truckcontrols;
  ObjectRef nexttargert;  // the truck's next destination
  ObjectRef truckdog;     // the dog shown riding in the truck
  ObjectRef back1;
  ObjectRef back2;
  Ref<ArrowTarget> _target;
  ObjectRef rcccam;
  ObjectRef maincam;
  ObjectRef _player;
  Ref<Rigidbody> rb;  // cache of the truck's rigid body

  void onTriggerEnter(Collider& other) override;

  static void bind(TypeBuilder<DogPickupPoint>& t);

 private:
  void releaseTruck();
};

}  // namespace hh
