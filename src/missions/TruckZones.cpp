/*
 * Runs on the truck and turns its trigger and collision events into the steps of a level: parking,
 * unloading, hitching, finishing or failing. While the truck stands in a zone, onTriggerStay()
 * picks a handler by the zone's tag; the handler freezes the truck, adds one step to the gauge
 * and, on a later step, acts on the full gauge. Handlers can run again for as long as the truck
 * stays, so their work has to bear repeating. The gauge's value is read from the fill image while
 * that exists, and from gauge_ otherwise. Zones add their own effects through TruckZone, and the
 * level's end goes through LevelOutcome.
 */
#include "missions/TruckZones.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/LevelAnimals.h"
#include "flow/LevelOutcome.h"
#include "flow/ProgressKeys.h"
#include "kits/WaypointMover.h"
#include "missions/MissionSteps.h"
#include "missions/TruckZone.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "scene/Animator.h"
#include "scene/MeshRenderer.h"
#include "ui/Image.h"
#include "world/LedAnimalController.h"

namespace hh {

namespace {
// Adding 0.005 two hundred times need not give exactly 1 in floating point, so the gauge counts as
// full from here. The parking zone then writes an exact 1, which its later test for f == 1 relies
// on.
constexpr float kNearlyFull = 0.99f;
constexpr double kTrafficFailAfter = 2;
constexpr float kTruckAwayHeight = -250.8f;
constexpr Color kYellow{1, 0.92f, 0.016f, 1};

bool modeIs(Engine& e, ModeIndex m) {
  return e.prefs().getInt(kModes[m].modeKey) == 1;
}

// What the zone declares it does; nullptr for a zone that takes only the common steps.
const TruckZone* rulesOf(const GameObject& zone) {
  return zone.getComponent<TruckZone>();
}

void markCompleted(GameObject& zone) {
  if (auto* rules = zone.getComponent<TruckZone>()) rules->markCompleted();
}

// Activates a reference when it still exists; the gauge frame is gone once the parking gauge
// has completed, and that is no fault.
void activateIfPresent(const ObjectRef& o, bool active) {
  if (GameObject* g = o.get()) g->setActive(active);
}
}  // namespace

void TruckZones::awake() {
  parkingDone_ = false;
  last = this;
  // The order must match kModes, because one index serves both; a mode added there needs its
  // controls added here.
  const ObjectRef* controls[] = {&_horsecontrols, &lioncontrolsl, &sheepcontrols,
                                 &cowcontrols,    &deercontrols,  &dogcontrols};
  for (std::size_t m = 0; m < kModes.size(); ++m) {
    // The first mode whose preference is 1 wins; with none, animalcontroller keeps the reference
    // it already had.
    if (engine().prefs().getInt(kModes[m].modeKey) == 1) {
      animalcontroller = *controls[m];
      break;
    }
  }
  if (Image* image = _parkingimg.get()) gauge_ = image->fillAmount();
}

// The reverse of the hand-over in parkingComplete(): vehicle camera and truck controls on, main
// camera and animal controls off. The body must stop being kinematic, or forces would not move the
// truck.
void TruckZones::takeTheWheel() {
  setActive(*this, &TruckZones::_rccCam, true);
  setActive(*this, &TruckZones::maincam, false);
  setActive(*this, &TruckZones::_back, false);
  setActive(*this, &TruckZones::animalcontroller, false);
  setActive(*this, &TruckZones::truckcontrol, true);
  if (auto* body = gameObject().getComponent<Rigidbody>()) body->setKinematic(false);
}

void TruckZones::hideParkingGauge() {
  setActive(*this, &TruckZones::parkingimgg, false);
  with(*this, &TruckZones::_parkingimg, [](Image& fill) { fill.gameObject().setActive(false); });
}

void TruckZones::start() {
  // Bear mode alone moves the destination marker, onto the position and rotation of _cube; without
  // a cube the marker stays where it is.
  if (!modeIs(engine(), kBear)) return;
  GameObject* cube = _cube.get();
  _nextdestipoint.with(boundFieldName(*this, &_nextdestipoint), [cube](GameObject& marker) {
    if (!cube) return;
    marker.transform().setPosition(cube->transform().position());
    marker.transform().setRotation(cube->transform().rotation());
  });
}

float TruckZones::gauge() const {
  if (Image* image = _parkingimg.get()) return image->fillAmount();
  return gauge_;
}

void TruckZones::setGauge(float value) {
  // Written even while the image exists, so the progress survives the image's removal. A sum of
  // 1.003 is kept here as 1.
  gauge_ = std::clamp(value, 0.0f, 1.0f);
  if (Image* image = _parkingimg.get()) image->setFillAmount(value);
}

// The frame is three images nested as first children. Each one's colour is replaced by white at
// the given alpha, so a tint set elsewhere is lost; a missing level of the nesting is skipped.
void TruckZones::frameAlpha(float alpha) {
  GameObject* frame = parkingimgg.get();
  GameObject* first = frame ? frame->child(0) : nullptr;
  GameObject* second = first ? first->child(0) : nullptr;
  for (GameObject* o : {frame, first, second}) {
    if (Image* image = o ? o->getComponent<Image>() : nullptr) image->color = {1, 1, 1, alpha};
  }
}

void TruckZones::showGauge(bool shown) {
  activateIfPresent(parkingimgg, shown);
  if (Image* image = _parkingimg.get()) image->gameObject().setActive(shown);
}

void TruckZones::freeze(bool frozen) {
  if (Rigidbody* body = gameObject().getComponent<Rigidbody>()) body->setKinematic(frozen);
}

float TruckZones::fillStep(const TruckZone* rules) const {
  float step = engine().time().fixedDeltaTime;
  // A zone without rules fills in the default 4 s: a physics step of 0.02 s adds 0.02 / 4 = 0.005.
  return rules ? rules->fillStep(step) : step / TruckZone::kDefaultFillSeconds;
}

void TruckZones::markYellow(GameObject& zone, std::size_t child) {
  GameObject* marker = zone.child(child);
  MeshRenderer* r = marker ? marker->getComponent<MeshRenderer>() : nullptr;
  if (r) {
    r->setColor(kYellow);
  } else {
    Log::debug("playerscript: zone '" + zone.name() + "' has no marker at child " +
               std::to_string(child));
  }
}

// A bay that asks for a manoeuvre takes the truck only once it is met: till then the truck keeps
// its controls, the gauge stands, and the bay's marker (child `markerChild`) shows whether the
// truck is lined up.
bool TruckZones::manoeuvreMet(GameObject& zone, std::size_t markerChild) {
  auto* rules = zone.getComponent<TruckZone>();
  if (!rules || !rules->asksManoeuvre()) return true;
  auto* body = gameObject().getComponent<Rigidbody>();
  Vec3 v = body ? body->velocity() : Vec3{};
  // Only the horizontal speed is judged, so bouncing on the spot does not count as moving. A truck
  // without a body has speed 0 and passes the stillness test.
  TruckZone::Manoeuvre m = rules->check(gameObject(), std::hypot(v.x, v.z));
  // Called before the result is returned, so the marker also goes back to its own colour when the
  // truck slips out of line.
  rules->showLinedUp(m.linedUp, markerChild);
  return m.met();
}

void TruckZones::onTriggerStay(Collider& other) {
  if (gameObject().destroyPending()) return;  // the hitch has handed the level on
  if (LevelOutcome::levelLost()) return;      // a crash has decided the level
  GameObject& zone = other.gameObject();
  if (zone.compareTag("parking")) parkingStay(zone);
  if (zone.compareTag("park1")) unloadingStay(zone);
  if (zone.compareTag("Anim")) hitchStay(zone);
}

// --- parking zone ---

void TruckZones::parkingStay(GameObject& zone) {
  if (!manoeuvreMet(zone, 2)) return;
  const TruckZone* rules = rulesOf(zone);
  // Comes after manoeuvreMet(), which has by then stored the marker's own colour if the bay asks
  // for a manoeuvre; painted earlier, the yellow would be stored in its place.
  if (rules && rules->marksYellow) markYellow(zone, 2);
  // Once the gauge has filled it stays hidden, though this handler keeps running while the truck
  // stands here.
  if (!parkingDone_) {
    showGauge(true);
    frameAlpha(1);
  }
  setActive(*this, &TruckZones::truckcontrol, false);
  freeze(true);
  float f = gauge();
  // From empty at 0.005 a step, about 198 steps (nearly 4 s) bring the gauge to 0.99. That step
  // rounds it up to 1, hides it and marks the zone; the hand-over waits for the next step, which
  // finds f equal to 1.
  if (f < kNearlyFull && !parkingDone_) {
    setGauge(f + fillStep(rules));
    if (gauge() >= kNearlyFull) {
      setGauge(1);
      showGauge(false);
      frameAlpha(0);
      parkingDone_ = true;
      markCompleted(zone);
    }
  } else if (f == 1) {
    // Reached at every further step in the zone, so the hand-over is applied repeatedly and not
    // just once.
    parkingComplete(zone, rules);
  }
}

// The hand-over to the animal, then what the zone declares.
void TruckZones::parkingComplete(GameObject& zone, const TruckZone* rules) {
  mission::animatorEnabled(_back, true, boundFieldName(*this, &_back));
  setActive(*this, &TruckZones::_rccCam, false);
  setActive(*this, &TruckZones::maincam, true);
  setActive(*this, &TruckZones::animalcontroller, true);
  if (!rules) return;
  // The animal a bay hands over (the wild bear, whose controller stays off until then so that
  // it walks neither with the stick nor with the keys beforehand).
  if (GameObject* animal = rules->frees.get()) {
    // The controller and the body are looked for from the animal upwards, so `frees` may name a
    // child of the object that carries them.
    if (LedAnimalController* c = animal->getComponentInParent<LedAnimalController>())
      c->setEnabled(true);
    if (Rigidbody* rb = animal->getComponentInParent<Rigidbody>()) rb->setKinematic(false);
    mission::firstChildMeshCollider(animal, true, "playerscript: the zone's `frees`");
  }
  if (rules->putsTruckAway) {
    // Only the local height changes. The body is still kinematic from parkingStay(), so gravity
    // does not carry the truck further down.
    Vec3 p = transform().localPosition();
    transform().setLocalPosition({p.x, kTruckAwayHeight, p.z});
  }
  for (const ObjectRef& o : rules->hides)
    setActive(o, false, "playerscript: the zone's `hides`");
  // Has to follow the general camera switch above, which it undoes.
  if (rules->keepsVehicleCamera) {
    setActive(*this, &TruckZones::_rccCam, true);
    setActive(*this, &TruckZones::maincam, false);
  }
  // Kept last because completion switches the animal controls off again, after the hand-over has
  // switched them on.
  if (rules->completesLevel) zoneCompletion(zone, *rules, true);
}

// A completed zone shows its first child, hides its second, and the level-complete screen
// follows as the zone declares (one call pending at a time; the truck may stay in the zone).
void TruckZones::zoneCompletion(GameObject& zone, const TruckZone& rules, bool animalControlsOff) {
  if (GameObject* done = zone.child(0)) done->setActive(true);
  if (GameObject* pending = zone.child(1)) pending->setActive(false);
  if (animalControlsOff) setActive(*this, &TruckZones::animalcontroller, false);
  // When the completion is not granted, neither the flag is written nor the screen called, though
  // the zone's children have already changed.
  if (!LevelOutcome::earnCompletion(engine())) return;
  if (!rules.writesFlag.empty()) engine().prefs().setInt(rules.writesFlag, 1);
  if (rules.completeAfter <= 0) {
    LevelOutcome::completeLevel(engine(), LevelComplete.get());
  } else if (!isInvoking(&TruckZones::lvl_complete)) {
    invoke(&TruckZones::lvl_complete, rules.completeAfter);
  }
}

// --- unloading zone ---

void TruckZones::unloadingStay(GameObject& zone) {
  showGauge(true);
  // Moved to the scene root before "Park" is destroyed, because destroying an object takes its
  // children with it and the zone may be one of them.
  zone.setParent(nullptr, true);
  setActive(*this, &TruckZones::truckcontrol, false);
  if (GameObject* park = engine().find("Park")) engine().destroy(*park);
  freeze(true);
  GameObject* holder = engine().find("Animals");
  LevelAnimals* list = holder ? holder->getComponent<LevelAnimals>() : nullptr;
  // Chosen while the gauge fills, so unloadingComplete() finds its animal set. With no holder or
  // an empty list, the earlier reference stands.
  if (list && !list->_Animals.empty()) releasedAnimal = list->_Animals.front();
  float f = gauge();
  // Unlike parking, this gauge is not rounded up: the frame fades at 0.99, and filling goes on
  // until the value reaches 1. The release comes on the step after that.
  if (f < 1) {
    setGauge(f + fillStep(rulesOf(zone)));
    if (gauge() >= kNearlyFull) frameAlpha(0);
  } else {
    unloadingComplete();
  }
}

void TruckZones::unloadingComplete() {
  // Lifts the freeze that unloadingStay() applied earlier in the same step, so the truck's body
  // ends the step dynamic.
  freeze(false);
  showGauge(false);
  mission::animatorEnabled(_back, true, boundFieldName(*this, &_back));
  setActive(*this, &TruckZones::_rccCam, false);
  setActive(*this, &TruckZones::maincam, true);
  setActive(*this, &TruckZones::animalcontroller, true);
  // The animal leaves its parent before its body is set free; as a child it would still be carried
  // along by the parent's movement.
  releasedAnimal.with(boundFieldName(*this, &releasedAnimal),
                      [](GameObject& animal) { animal.setParent(nullptr, true); });
  mission::setKinematic(releasedAnimal, false, boundFieldName(*this, &releasedAnimal));
  mission::firstChildMeshCollider(releasedAnimal, true, boundFieldName(*this, &releasedAnimal));
  mission::behaviourEnabled<LedAnimalController>(releasedAnimal, true,
                                                 boundFieldName(*this, &releasedAnimal));
}

// --- hitch zone ---

void TruckZones::hitchStay(GameObject& zone) {
  // A truck that pulls its trailer already has hitched: the bay is nothing to it.
  if (GameObject* trailer = mission::trailerOf(ObjectRef(&gameObject())).get();
      trailer && trailer->activeSelf())
    return;
  // Child 1 is the marker in a hitch zone, where parking and finish zones use child 2.
  if (!manoeuvreMet(zone, 1)) return;
  const TruckZone* rules = rulesOf(zone);
  if (rules && rules->marksYellow) markYellow(zone, 1);
  showGauge(true);
  setActive(*this, &TruckZones::truckcontrol, false);
  freeze(true);
  float f = gauge();
  if (f < 1) {
    setGauge(f + fillStep(rules));
    if (gauge() >= kNearlyFull) frameAlpha(0);
  } else {
    // Marking comes first, as hitchComplete() ends by destroying the truck.
    markCompleted(zone);
    hitchComplete(rules);
  }
}

// The trailer is joined: what the zone names takes the truck's place, and the truck goes.
void TruckZones::hitchComplete(const TruckZone* rules) {
  showGauge(false);
  setActive(*this, &TruckZones::_rccCam, false);
  freeze(true);
  // Emptied before the successors are activated: awake() and gauge() read the image's fill, so a
  // successor sharing this image would otherwise start with a full gauge.
  setGauge(0);
  if (rules) {
    for (const ObjectRef& next : rules->after)
      setActive(next, true, "playerscript: the hitch zone's `after`");
  }
  // The truck may still receive events before it is gone, which is why the trigger and collision
  // handlers test destroyPending() first.
  engine().destroy(gameObject());
}

// --- entries: sound and finish zones ---

void TruckZones::onTriggerEnter(Collider& other) {
  if (gameObject().destroyPending()) return;
  GameObject& zone = other.gameObject();
  if (zone.compareTag("animalsounds")) {
    if (AudioSource* s = zone.getComponent<AudioSource>()) s->setEnabled(true);
  }
  // A lost level bars the finish but not the sound zones above.
  if (zone.compareTag("Finish") && !LevelOutcome::levelLost()) {
    finishEntry(zone);
    // Applies to every finish zone, including one that declares no rules and for which
    // finishEntry() does nothing.
    freeze(true);
  }
}

void TruckZones::finishEntry(GameObject& zone) {
  const TruckZone* rules = rulesOf(zone);
  if (!rules) return;
  if (rules->marksYellow) markYellow(zone, 2);
  if (rules->completesLevel) zoneCompletion(zone, *rules, false);
  if (!rules->raisesUnlock) return;
  const ModeKeys* mode = chosenMode();
  if (!mode) return;
  Preferences& prefs = engine().prefs();
  int level = prefs.getInt(mode->levelKey);
  int unlocked = prefs.getInt(mode->unlockKey);
  // With level 3 played and 3 unlocked, the count becomes 4. Replaying level 2 changes nothing,
  // and neither does the last level, so the count is not raised past the number of levels.
  if (level >= 1 && level < levelCount(engine(), *mode) && level == unlocked)
    prefs.setInt(mode->unlockKey, unlocked + 1);
}

// --- obstacles ---

void TruckZones::onCollisionEnter(const Collision& collision) {
  if (gameObject().destroyPending()) return;
  // Hitting such an obstacle fails the level at once, whereas a traffic hit waits for its routine.
  if (collision.tag() == "Fail") {
    LevelOutcome::failLevel(engine(), levelfail.get(), {.muteListener = true});
  }
  if (collision.tag() == "traffic" && collision.gameObject) trafficHit(*collision.gameObject);
}

// The car stops where it is (until something resumes it), shows its first child, and the level
// fails 2 s of game time later.
void TruckZones::trafficHit(GameObject& car) {
  // The path mover is expected on the car's parent, not on the car. Without one the car is not
  // stopped, but the level is still failed.
  GameObject* path = car.parent();
  WaypointMover* mover = path ? path->getComponent<WaypointMover>() : nullptr;
  if (mover) {
    mover->pause(0);
  } else {
    Log::debug("playerscript: traffic car '" + car.name() + "' has no path mover on its parent");
  }
  if (GameObject* first = car.child(0)) first->setActive(true);
  // The crash decides the level now; its fail screen follows.
  if (LevelOutcome::earnFailure(engine())) startRoutine(waitfail());
}

Routine TruckZones::waitfail() {
  co_await WaitSeconds{kTrafficFailAfter};
  LevelOutcome::failLevel(engine(), levelfail.get(), {});
}

void TruckZones::lvl_complete() {
  LevelOutcome::completeLevel(engine(), LevelComplete.get());
}

// Fills the gauge without a zone, one default step per call, by invoking itself again after each
// frame's time.
void TruckZones::Animal_Anim_On() {
  float f = gauge();
  if (f >= kNearlyFull) return;
  setGauge(f + fillStep(nullptr));
  if (gauge() >= kNearlyFull) {
    setGauge(1);
    showGauge(false);
    frameAlpha(0);
  }
  // Queued even by the call that fills the gauge; the extra call then ends at the check above,
  // which stops the chain.
  invoke(&TruckZones::Animal_Anim_On, engine().time().deltaTime);
}

void TruckZones::bind(TypeBuilder<TruckZones>& t) {
  t.field("_parkingimg", &TruckZones::_parkingimg);
  t.field("_back", &TruckZones::_back);
  t.field("parkanim", &TruckZones::parkanim);
  t.field("parkanim1", &TruckZones::parkanim1);
  t.field("parkanim2", &TruckZones::parkanim2);
  t.field("parkanim3", &TruckZones::parkanim3);
  t.field("parkanim4", &TruckZones::parkanim4);
  // The bound name differs from the member here, as it does for "z" below; whatever looks these up
  // needs the quoted name.
  t.field("_sheep", &TruckZones::releasedAnimal);
  t.field("_rccCam", &TruckZones::_rccCam);
  t.field("maincam", &TruckZones::maincam);
  t.field("truckcontrol", &TruckZones::truckcontrol);
  t.field("animalcontroller", &TruckZones::animalcontroller);
  t.field("_nextdestipoint", &TruckZones::_nextdestipoint);
  t.field("LevelComplete", &TruckZones::LevelComplete);
  t.field("levelfail", &TruckZones::levelfail);
  t.field("_cube", &TruckZones::_cube);
  t.field("_horsecontrols", &TruckZones::_horsecontrols);
  t.field("lioncontrolsl", &TruckZones::lioncontrolsl);
  t.field("sheepcontrols", &TruckZones::sheepcontrols);
  t.field("cowcontrols", &TruckZones::cowcontrols);
  t.field("deercontrols", &TruckZones::deercontrols);
  t.field("dogcontrols", &TruckZones::dogcontrols);
  t.field("parkingimgg", &TruckZones::parkingimgg);
  t.readonly("z", &TruckZones::parkingDone);
  t.readonly("gauge", &TruckZones::gauge);
  t.op("lvl_complete", &TruckZones::lvl_complete);
  t.op("Animal_Anim_On", &TruckZones::Animal_Anim_On);
}

}  // namespace hh
