/*
 * Turns a tagged collider entering the volume into a loaded animal and moves the level on.
 * onTriggerEnter finds the animal from the tag, load attaches and stills it, and loadCheck
 * compares the shared GameManager counters to decide between the next animal and departure.
 * loadCheck runs only after a successful load, since it relies on the count that load has just
 * raised.
 */
#include "world/TrailerLoadingPoint.h"

#include <string>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"
#include "physics/Collider.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "scene/Animation.h"
#include "scene/MeshRenderer.h"
#include "world/GameManager.h"
#include "world/LedAnimalController.h"
#include "world/LevelTruck.h"

namespace hh {

void TrailerLoadingPoint::onTriggerEnter(Collider& other) {
  GameObject& entering = other.gameObject();
  if (entering.compareTag("animal")) {
    if (load(other, entering.parent())) loadCheck();
  }
  if (entering.compareTag("animal1")) {
    GameObject* parent = entering.parent();
    if (load(other, parent ? parent->parent() : nullptr)) loadCheck();
  }
}

bool TrailerLoadingPoint::load(Collider& entering, GameObject* animal) {
  GameObject& collider = entering.gameObject();
  // Leaving before any change keeps the collider's tag and the counter as they were, so a later
  // entry is tried afresh.
  if (!animal) {
    Log::debug("detectanimal1: " + collider.name() + " belongs to no animal");
    return false;
  }
  if (auto* marker = gameObject().getComponent<MeshRenderer>()) marker->setEnabled(false);
  collider.setTag("Untagged");
  for (MeshCollider* mesh : collider.getComponents<MeshCollider>())
    mesh->setEnabled(false);
  entering.setEnabled(false);
  ++GameManager::count;
  // The controller sits on the animal or on one of its parents: find it before the animal moves.
  LedAnimalController* controller = animal->getComponentInParent<LedAnimalController>();
  animal->setParent(&gameObject(), true);
  if (controller) {
    controller->setEnabled(false);
  } else {
    Log::debug("detectanimal1: " + animal->name() + " has no Human_Controller1");
  }
  // Animation and body are optional: an animal without either still counts as loaded.
  if (auto* clip = animal->getComponent<Animation>()) clip->crossFade("Idle");
  if (auto* body = animal->getComponent<Rigidbody>()) body->setKinematic(true);
  return true;
}

void TrailerLoadingPoint::loadCheck() {
  // With a totalcount of 3, the first two loads raise percount and the third hands over to the
  // truck.
  if (GameManager::count >= GameManager::totalcount) {
    handToTruck();
    _nextpoints();
  } else {
    ++GameManager::percount;
  }
  // This comes after _nextpoints so that the last load shows the destination it has just stored in
  // _nextarrows.
  setActive(*this, &TrailerLoadingPoint::_nextarrows, true);
  Log::debug(std::to_string(GameManager::count));
}

void TrailerLoadingPoint::handToTruck() {
  if (LevelTruck* truck = _player.get()) {
    truck->takeTheWheel();
  } else {
    logMissing(boundFieldName(*this, &_player));
  }
}

void TrailerLoadingPoint::_nextpoints() {
  int level = engine().prefs().getInt(keys::kLeveNo);
  // Level 0 would wrap to a huge index here; the level >= 1 test below rejects it before the list
  // is read. Level 3 reads entry 2.
  std::size_t index = static_cast<std::size_t>(level - 1);
  GameObject* next =
      level >= 1 && index < _nextdestinations.size() ? _nextdestinations[index].get() : nullptr;
  if (!next) {
    Log::debug("detectanimal1: no next destination for LeveNo " + std::to_string(level));
    return;
  }
  _nextarrows = next;
}

void TrailerLoadingPoint::bind(TypeBuilder<TrailerLoadingPoint>& t) {
  t.field("_player", &TrailerLoadingPoint::_player);
  t.field("_nextarrows", &TrailerLoadingPoint::_nextarrows);
  t.field("_nextdestinations", &TrailerLoadingPoint::_nextdestinations);
  t.op("_nextpoints", &TrailerLoadingPoint::_nextpoints);
}

}  // namespace hh
