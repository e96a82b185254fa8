/*
 * Turns the truck's physics contacts into mission steps. A stay in a parking, unloading or hitch
 * zone freezes the truck and adds one step to a shared gauge, and a stay that finds the gauge full
 * runs that zone's completion. The preferences say which mode and level is played, and so what a
 * completion does, while LevelOutcome decides whether a win or a loss still counts. Finish zones
 * and obstacles act on first contact, though some of their screens come later through a delayed
 * call or a routine. awake has to run first, since it picks the animal controls that the
 * completions switch on.
 */
#include "missions/playerscript.h"

#include <algorithm>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/LevelAnimals.h"
#include "flow/LevelOutcome.h"
#include "flow/ProgressKeys.h"
#include "kits/WaypointMover.h"
#include "missions/CowManager.h"
#include "missions/HorseManager.h"
#include "missions/MissionSteps.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "scene/Animator.h"
#include "scene/MeshRenderer.h"
#include "ui/Image.h"
#include "world/Human_Controller1.h"

namespace hh {

namespace {
constexpr float kStep = 0.005f;  // gauge growth per stay notification
// A running sum of 0.005f need not land exactly on 1, so the parking gauge counts as full from
// here and is then set to 1. From empty that takes about 198 stays (198 * 0.005 = 0.99).
constexpr float kNearlyFull = 0.99f;
constexpr double kCompleteAfter = 5;
constexpr double kTrafficFailAfter = 2;
constexpr float kBearDropHeight = -250.8f;
constexpr Color kYellow{1, 0.92f, 0.016f, 1};

// Read from the preferences at each call, so a change takes effect at the next contact. Modes are
// separate flags: if two were 1, awake would take the first and finishEntry would handle both.
bool modeIs(Engine& e, ModeIndex m) {
  return e.prefs().getInt(kModes[m].modeKey) == 1;
}

int levelOf(Engine& e, ModeIndex m) {
  return e.prefs().getInt(kModes[m].levelKey);
}

bool playing(Engine& e, ModeIndex m, int level) {
  return modeIs(e, m) && levelOf(e, m) == level;
}

// Activates a reference when it still exists; the gauge frame is gone once the parking gauge
// has completed, and that is no fault.
void activateIfPresent(const ObjectRef& o, bool active) {
  if (GameObject* g = o.get()) g->setActive(active);
}
}  // namespace

void playerscript::awake() {
  z = 0;
  playerinst = this;
  // Indexed in step with kModes, so the order must match the modes' order there, with an entry for
  // each mode.
  const ObjectRef* controls[] = {&_horsecontrols, &lioncontrolsl, &sheepcontrols,
                                 &cowcontrols,    &deercontrols,  &dogcontrols};
  for (std::size_t m = 0; m < kModes.size(); ++m) {
    // The first mode whose flag is 1 wins. With no flag set, animalcontroller keeps the value it
    // already had.
    if (engine().prefs().getInt(kModes[m].modeKey) == 1) {
      animalcontroller = *controls[m];
      break;
    }
  }
  // Seeds the fallback, so gauge() still has the starting fill if the image goes before the first
  // setGauge.
  if (Image* image = _parkingimg.get()) gauge_ = image->fillAmount();
}

void playerscript::start() {
  if (!modeIs(engine(), kBear)) return;
  GameObject* cube = _cube.get();
  _nextdestipoint.with("playerscript: _nextdestipoint", [cube](GameObject& marker) {
    // Without the cube the marker stays where it is.
    if (!cube) return;
    marker.transform().setPosition(cube->transform().position());
    marker.transform().setRotation(cube->transform().rotation());
  });
}

float playerscript::gauge() const {
  if (Image* image = _parkingimg.get()) return image->fillAmount();
  return gauge_;
}

// Writes both copies: gauge() prefers the image, and gauge_ lets the fill go on from the same
// value if the image is gone.
void playerscript::setGauge(float value) {
  gauge_ = std::clamp(value, 0.0f, 1.0f);
  if (Image* image = _parkingimg.get()) image->setFillAmount(value);
}

// Walks a fixed chain (the frame, its first child, that child's first child) and passes quietly
// over missing links. The colour is overwritten with white, so another tint does not survive the
// call.
void playerscript::frameAlpha(float alpha) {
  GameObject* frame = parkingimgg.get();
  GameObject* first = frame ? frame->child(0) : nullptr;
  GameObject* second = first ? first->child(0) : nullptr;
  for (GameObject* o : {frame, first, second}) {
    if (Image* image = o ? o->getComponent<Image>() : nullptr) image->color = {1, 1, 1, alpha};
  }
}

void playerscript::showGauge(bool shown) {
  activateIfPresent(parkingimgg, shown);
  if (Image* image = _parkingimg.get()) image->gameObject().setActive(shown);
}

// A kinematic body is not moved by forces, gravity or impacts, so the truck stays put.
void playerscript::freeze(bool frozen) {
  if (Rigidbody* body = gameObject().getComponent<Rigidbody>()) body->setKinematic(frozen);
}

// `child` depends on the kind of zone: callers pass 2 for parking and finish zones, 1 for hitch
// zones. A missing marker is only logged.
void playerscript::markYellow(GameObject& zone, std::size_t child) {
  GameObject* marker = zone.child(child);
  MeshRenderer* r = marker ? marker->getComponent<MeshRenderer>() : nullptr;
  if (r) {
    r->setColor(kYellow);
  } else {
    Log::debug("playerscript: zone '" + zone.name() + "' has no marker at child " +
               std::to_string(child));
  }
}

void playerscript::onTriggerStay(Collider& other) {
  if (gameObject().destroyPending()) return;  // the hitch has handed the level on
  if (LevelOutcome::levelLost()) return;      // a crash has decided the level
  GameObject& zone = other.gameObject();
  if (zone.compareTag("parking")) parkingStay(zone);
  if (zone.compareTag("park1")) unloadingStay(zone);
  if (zone.compareTag("Anim")) hitchStay(zone);
}

// --- parking zone ---

void playerscript::parkingStay(GameObject& zone) {
  if (playing(engine(), kHorse, 3)) markYellow(zone, 2);
  // Once the first parking completes, z is 1 and later stays no longer bring the gauge back into
  // view.
  if (z == 0) {
    showGauge(true);
    frameAlpha(1);
  }
  setActive(truckcontrol, false, "playerscript: truckcontrol");
  freeze(true);
  float f = gauge();
  if (f < kNearlyFull && z == 0) {
    setGauge(f + kStep);
    if (gauge() >= kNearlyFull) {
      // Exactly 1 matters, because the branch below tests f == 1. A gauge at 0.987 rises to 0.992,
      // becomes 1 here, and parkingComplete runs on the next stay.
      setGauge(1);
      showGauge(false);
      frameAlpha(0);
      z = 1;
    }
  } else if (f == 1) {
    // Runs again at each further stay in the zone, so the steps of parkingComplete must bear
    // repeating.
    parkingComplete(zone);
  }
}

void playerscript::parkingComplete(GameObject& zone) {
  mission::animatorEnabled(_back, true, "playerscript: _back");
  setActive(_rccCam, false, "playerscript: _rccCam");
  setActive(maincam, true, "playerscript: maincam");
  // Must come before the zoneCompletion calls below, which switch the controls off again at the
  // levels that end here.
  setActive(animalcontroller, true, "playerscript: animalcontroller");
  Engine& e = engine();
  // A bear bay hands `_sheep`'s animal over: at levels 1 and 4 the wild bear, whose controller
  // stays off until then so that it does not walk with the stick or the keys beforehand.
  if (playing(e, kBear, 1) || playing(e, kBear, 4) || playing(e, kBear, 5)) {
    // The animal is _sheep's parent here, while unloadingComplete releases _sheep itself. Without
    // a parent the controller and body are left alone.
    GameObject* animal = _sheep ? _sheep.get()->parent() : nullptr;
    if (Human_Controller1* c = animal ? animal->getComponentInParent<Human_Controller1>() : nullptr)
      c->setEnabled(true);
    if (Rigidbody* rb = animal ? animal->getComponentInParent<Rigidbody>() : nullptr)
      rb->setKinematic(false);
    mission::firstChildMeshCollider(animal, true, "playerscript: _sheep's parent");
  }
  // Only the local height changes. It is a fixed value, not an offset, so repeated stays do not
  // sink the truck further.
  if (playing(e, kBear, 1)) {
    Vec3 p = transform().localPosition();
    transform().setLocalPosition({p.x, kBearDropHeight, p.z});
  }
  // Reverses the camera switch made above, so it has to follow it.
  if (playing(e, kHorse, 3)) {
    setActive(_rccCam, true, "playerscript: _rccCam");
    setActive(maincam, false, "playerscript: maincam");
  }
  // At these levels parking itself earns the completion; elsewhere the animal controls stay on and
  // play continues.
  if (playing(e, kHorse, 2) || playing(e, kHorse, 3)) zoneCompletion(zone, true);
  for (ModeIndex m : {kSheep, kCamel, kTiger, kDog}) {
    if (playing(e, m, 2)) zoneCompletion(zone, true);
  }
}

// A completed zone shows its first child, hides its second, and the level-complete screen
// follows 5 s later (one call pending at a time; the truck may stay in the zone).
void playerscript::zoneCompletion(GameObject& zone, bool animalControlsOff) {
  if (GameObject* done = zone.child(0)) done->setActive(true);
  if (GameObject* pending = zone.child(1)) pending->setActive(false);
  if (animalControlsOff) setActive(animalcontroller, false, "playerscript: animalcontroller");
  // The zone's children and the controls have changed by now even if earnCompletion refuses; only
  // the delayed screen depends on it.
  if (!LevelOutcome::earnCompletion(engine())) return;
  if (!isInvoking(&playerscript::lvl_complete)) invoke(&playerscript::lvl_complete, kCompleteAfter);
}

// --- unloading zone ---

void playerscript::unloadingStay(GameObject& zone) {
  showGauge(true);
  // Detached before "Park" is destroyed below, so that a zone placed under it does not go with it.
  zone.setParent(nullptr, true);
  setActive(truckcontrol, false, "playerscript: truckcontrol");
  if (GameObject* park = engine().find("Park")) engine().destroy(*park);
  freeze(true);
  GameObject* holder = engine().find("Animals");
  LevelAnimals* list = holder ? holder->getComponent<LevelAnimals>() : nullptr;
  // Refreshed at each stay, so the completion releases the animal that is first in the list by
  // then. A missing or empty list leaves _sheep as it was.
  if (list && !list->_Animals.empty()) _sheep = list->_Animals.front();
  float f = gauge();
  if (f < 1) {
    setGauge(f + kStep);
    // The frame fades near 0.99 but the fill goes on to 1, and the stay after that completes:
    // roughly 0.99, 0.995, 1, then unloadingComplete. From empty that is about 200 filling stays.
    if (gauge() >= kNearlyFull) frameAlpha(0);
  } else {
    unloadingComplete();
  }
}

void playerscript::unloadingComplete() {
  freeze(false);
  showGauge(false);
  mission::animatorEnabled(_back, true, "playerscript: _back");
  setActive(_rccCam, false, "playerscript: _rccCam");
  setActive(maincam, true, "playerscript: maincam");
  setActive(animalcontroller, true, "playerscript: animalcontroller");
  // The animal leaves its parent before its body turns dynamic, so that physics, not the old
  // parent's transform, moves it.
  _sheep.with("playerscript: _sheep", [](GameObject& animal) { animal.setParent(nullptr, true); });
  mission::setKinematic(_sheep, false, "playerscript: _sheep");
  mission::firstChildMeshCollider(_sheep, true, "playerscript: _sheep");
  mission::behaviourEnabled<Human_Controller1>(_sheep, true, "playerscript: _sheep");
}

// --- hitch zone ---

void playerscript::hitchStay(GameObject& zone) {
  // A truck that pulls its trailer already has hitched: the bay is nothing to it.
  if (GameObject* trailer = mission::trailerOf(ObjectRef(&gameObject())).get();
      trailer && trailer->activeSelf())
    return;
  if (playing(engine(), kHorse, 2) || playing(engine(), kCamel, 2)) markYellow(zone, 1);
  showGauge(true);
  setActive(truckcontrol, false, "playerscript: truckcontrol");
  freeze(true);
  float f = gauge();
  if (f < 1) {
    setGauge(f + kStep);
    if (gauge() >= kNearlyFull) frameAlpha(0);
  } else {
    hitchComplete();
  }
}

// The trailer is joined: the objects shown here take the truck's place, and the truck goes.
void playerscript::hitchComplete() {
  showGauge(false);
  setActive(_rccCam, false, "playerscript: _rccCam");
  freeze(true);
  // The image is a separate object that can outlive the truck, so it is left empty.
  setGauge(0);
  Engine& e = engine();
  // Level 2 is the only level with a replacement for the truck. Horse and camel also activate
  // their manager's `next`; the other three modes have just their parkanim object.
  if (playing(e, kHorse, 2)) {
    HorseManager::horseManager.with("playerscript: HorseManager", [](HorseManager& m) {
      setActive(m.next, true, "playerscript: HorseManager.next");
    });
    setActive(parkanim, true, "playerscript: parkanim");
  }
  if (playing(e, kCamel, 2)) {
    CowManager::cowManager.with("playerscript: CowManager", [](CowManager& m) {
      setActive(m.next, true, "playerscript: CowManager.next");
    });
    setActive(parkanim1, true, "playerscript: parkanim1");
  }
  if (playing(e, kTiger, 2)) setActive(parkanim2, true, "playerscript: parkanim2");
  if (playing(e, kSheep, 2)) setActive(parkanim3, true, "playerscript: parkanim3");
  if (playing(e, kDog, 2)) setActive(parkanim4, true, "playerscript: parkanim4");
  // Comes last, after the truck's own references have been used. Contacts that still arrive while
  // the removal is pending are turned away by the destroyPending tests.
  e.destroy(gameObject());
}

// --- entries: sound and finish zones ---

void playerscript::onTriggerEnter(Collider& other) {
  if (gameObject().destroyPending()) return;
  GameObject& zone = other.gameObject();
  if (zone.compareTag("animalsounds")) {
    // Not tied to the outcome: the sound comes on even after a crash, unlike the finish zone
    // below.
    if (AudioSource* s = zone.getComponent<AudioSource>()) s->setEnabled(true);
  }
  if (zone.compareTag("Finish") && !LevelOutcome::levelLost()) {
    finishEntry(zone);
    // Applies even when finishEntry had nothing to unlock or complete.
    freeze(true);
  }
}

void playerscript::finishEntry(GameObject& zone) {
  Engine& e = engine();
  Preferences& prefs = e.prefs();
  for (ModeIndex m : {kHorse, kSheep, kCamel, kBear, kTiger, kDog}) {
    if (!modeIs(e, m)) continue;
    const ModeKeys& mode = kModes[m];
    int level = prefs.getInt(mode.levelKey);
    int unlocked = prefs.getInt(mode.unlockKey);
    bool last = level == mode.levels;
    // Moves the unlock only from the newest level. With 5 levels and 3 unlocked, finishing level 3
    // stores 4, while replaying level 2 changes nothing.
    bool raises = level < mode.levels && level == unlocked;
    if (m == kHorse || m == kCamel) {
      if (last) {
        markYellow(zone, 2);
        zoneCompletion(zone, false);
      } else if (raises) {
        prefs.setInt(mode.unlockKey, unlocked + 1);
      }
    } else if (raises) {
      // Only the stored number moves; no completion is earned and no screen is scheduled before
      // the last level.
      prefs.setInt(mode.unlockKey, unlocked + 1);
    } else if (last && m == kDog) {
      // Comes first so that the bear mode's unlock flag is written only for a completion that
      // counts. The screen then shows at once, without the 5 s delay.
      if (!LevelOutcome::earnCompletion(e)) continue;
      prefs.setInt(kModes[kBear].unlockFlag, 1);
      LevelOutcome::completeLevel(e, LevelComplete.get());
    } else if (last) {
      zoneCompletion(zone, false);
    }
  }
}

// --- obstacles ---

void playerscript::onCollisionEnter(const Collision& collision) {
  if (gameObject().destroyPending()) return;
  if (collision.tag() == "Fail") {
    // Fails within the same contact, with no earnFailure and no wait, unlike a traffic hit.
    LevelOutcome::failLevel(engine(), levelfail.get(), {.muteListener = true});
  }
  if (collision.tag() == "traffic" && collision.gameObject) trafficHit(*collision.gameObject);
}

// The car stops where it is (until something resumes it), shows its first child, and the level
// fails 2 s of game time later.
void playerscript::trafficHit(GameObject& car) {
  GameObject* path = car.parent();
  WaypointMover* mover = path ? path->getComponent<WaypointMover>() : nullptr;
  if (mover) {
    // The mover is looked for on the car's parent. Without one the car is only logged, and the
    // failure below still goes ahead.
    mover->pause(0);
  } else {
    Log::debug("playerscript: traffic car '" + car.name() + "' has no path mover on its parent");
  }
  if (GameObject* first = car.child(0)) first->setActive(true);
  // The crash decides the level now; its fail screen follows.
  if (LevelOutcome::earnFailure(engine())) startRoutine(waitfail());
}

Routine playerscript::waitfail() {
  co_await WaitSeconds{kTrafficFailAfter};
  // levelfail is resolved after the wait, so the screen is whatever the reference holds by then.
  LevelOutcome::failLevel(engine(), levelfail.get(), {});
}

// Does not call earnCompletion itself: zoneCompletion has done so before scheduling this.
void playerscript::lvl_complete() {
  LevelOutcome::completeLevel(engine(), LevelComplete.get());
}

void playerscript::Animal_Anim_On() {
  float f = gauge();
  // Ends the chain. The step that fills the gauge still queues one more call, which finds it full
  // and returns.
  if (f >= kNearlyFull) return;
  setGauge(f + kStep);
  if (gauge() >= kNearlyFull) {
    setGauge(1);
    showGauge(false);
    frameAlpha(0);
  }
  // One step per deltaTime ties the speed to the frame rate: 198 steps from empty take about 3.3 s
  // at 60 frames per second. z is left alone, so only parkingStay records a completed parking.
  invoke(&playerscript::Animal_Anim_On, engine().time().deltaTime);
}

void playerscript::bind(TypeBuilder<playerscript>& t) {
  t.field("_parkingimg", &playerscript::_parkingimg);
  t.field("_back", &playerscript::_back);
  t.field("parkanim", &playerscript::parkanim);
  t.field("parkanim1", &playerscript::parkanim1);
  t.field("parkanim2", &playerscript::parkanim2);
  t.field("parkanim3", &playerscript::parkanim3);
  t.field("parkanim4", &playerscript::parkanim4);
  t.field("_sheep", &playerscript::_sheep);
  t.field("_rccCam", &playerscript::_rccCam);
  t.field("maincam", &playerscript::maincam);
  t.field("truckcontrol", &playerscript::truckcontrol);
  t.field("animalcontroller", &playerscript::animalcontroller);
  t.field("_nextdestipoint", &playerscript::_nextdestipoint);
  t.field("LevelComplete", &playerscript::LevelComplete);
  t.field("levelfail", &playerscript::levelfail);
  t.field("_cube", &playerscript::_cube);
  t.field("_horsecontrols", &playerscript::_horsecontrols);
  t.field("lioncontrolsl", &playerscript::lioncontrolsl);
  t.field("sheepcontrols", &playerscript::sheepcontrols);
  t.field("cowcontrols", &playerscript::cowcontrols);
  t.field("deercontrols", &playerscript::deercontrols);
  t.field("dogcontrols", &playerscript::dogcontrols);
  t.field("parkingimgg", &playerscript::parkingimgg);
  // Exposed for reading only; the zone steps above are what change them.
  t.readonly("z", &playerscript::zValue);
  t.readonly("gauge", &playerscript::gauge);
  t.op("lvl_complete", &playerscript::lvl_complete);
  t.op("Animal_Anim_On", &playerscript::Animal_Anim_On);
}

}  // namespace hh
