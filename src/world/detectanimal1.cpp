/*
 * Loads animals that enter a trigger volume. load makes the entering collider inert, hangs its
 * animal under this object, stops it and raises a count shared through GameManager; loadCheck then
 * compares that count with the total. At the last animal, control passes to the truck and the next
 * destination's arrow is picked before it is switched on; earlier animals raise percount instead.
 */
#include "world/detectanimal1.h"

#include <string>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/GameManager.h"
#include "flow/ProgressKeys.h"
#include "missions/TruckZones.h"
#include "physics/Collider.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "scene/Animation.h"
#include "scene/MeshRenderer.h"
#include "world/Human_Controller1.h"

namespace hh {

void detectanimal1::onTriggerEnter(Collider& other) {
  GameObject& entering = other.gameObject();
  if (entering.compareTag("animal")) {
    if (load(other, entering.parent())) loadCheck();
  }
  // Here the animal sits two levels above its collider, not one as with the tag "animal".
  if (entering.compareTag("animal1")) {
    GameObject* parent = entering.parent();
    if (load(other, parent ? parent->parent() : nullptr)) loadCheck();
  }
}

bool detectanimal1::load(Collider& entering, GameObject* animal) {
  GameObject& collider = entering.gameObject();
  if (!animal) {
    Log::debug("detectanimal1: " + collider.name() + " belongs to no animal");
    return false;
  }
  if (auto* marker = gameObject().getComponent<MeshRenderer>()) marker->setEnabled(false);
  // With its tag gone, this collider matches neither test in onTriggerEnter and can't be counted
  // again.
  collider.setTag("Untagged");
  for (MeshCollider* mesh : collider.getComponents<MeshCollider>())
    mesh->setEnabled(false);
  entering.setEnabled(false);
  ++GameManager::count;
  // The controller sits on the animal or on one of its parents: find it before the animal moves.
  Human_Controller1* controller = animal->getComponentInParent<Human_Controller1>();
  animal->setParent(&gameObject(), true);
  if (controller) {
    controller->setEnabled(false);
  } else {
    Log::debug("detectanimal1: " + animal->name() + " has no Human_Controller1");
  }
  if (auto* clip = animal->getComponent<Animation>()) clip->crossFade("Idle");
  if (auto* body = animal->getComponent<Rigidbody>()) body->setKinematic(true);
  return true;
}

void detectanimal1::loadCheck() {
  // The count already includes the animal just loaded: from 0 with a total of 3, the first two
  // raise percount and the third hands over.
  if (GameManager::count >= GameManager::totalcount) {
    handToTruck();
    _nextpoints();
  } else {
    ++GameManager::percount;
  }
  setActive(_nextarrows, true, "detectanimal1._nextarrows");
  Log::debug(std::to_string(GameManager::count));
}

void detectanimal1::handToTruck() {
  TruckZones* truck = _player.get();
  if (!truck) {
    // Nothing is switched in this case, yet loadCheck still goes on to pick the next arrow.
    Log::debug("missing reference: detectanimal1._player");
    return;
  }
  setActive(truck->_rccCam, true, "detectanimal1: playerscript._rccCam");
  setActive(truck->maincam, false, "detectanimal1: playerscript.maincam");
  setActive(truck->_back, false, "detectanimal1: playerscript._back");
  setActive(truck->animalcontroller, false, "detectanimal1: playerscript.animalcontroller");
  setActive(truck->truckcontrol, true, "detectanimal1: playerscript.truckcontrol");
  if (auto* body = truck->gameObject().getComponent<Rigidbody>()) body->setKinematic(false);
}

void detectanimal1::_nextpoints() {
  int level = engine().prefs().getInt(keys::kLeveNo);
  // Levels count from 1, so level 1 reads entry 0. For level 0 the cast wraps to a huge index,
  // which the level test below rejects first.
  std::size_t index = static_cast<std::size_t>(level - 1);
  GameObject* next =
      level >= 1 && index < _nextdestinations.size() ? _nextdestinations[index].get() : nullptr;
  if (!next) {
    Log::debug("detectanimal1: no next destination for LeveNo " + std::to_string(level));
    return;
  }
  _nextarrows = next;
}

void detectanimal1::bind(TypeBuilder<detectanimal1>& t) {
  t.field("_player", &detectanimal1::_player);
  t.field("_nextarrows", &detectanimal1::_nextarrows);
  t.field("_nextdestinations", &detectanimal1::_nextdestinations);
  t.op("_nextpoints", &detectanimal1::_nextpoints);
}

}  // namespace hh
