/*
 * Turns the level number kept in the preferences into a prepared scene, and offers the single
 * steps as free functions. enterLevel comes first: it activates the level object and places the
 * player. applyLevelStart then reads the level again and runs the steps of each LevelStart on that
 * object through applyStep. Nothing is stored here; results go into the referenced objects, the
 * caller's `anim` and the returned LevelSetUp. Callers start the timer routine last, since it
 * waits for text that a step put on the bar.
 */
#include "missions/MissionSteps.h"

#include <string>

#include "core/Engine.h"
#include "core/Log.h"
#include "flow/ProgressKeys.h"
#include "flow/TimeCounter.h"
#include "kits/FollowCamera.h"
#include "kits/TruckController.h"
#include "missions/LevelStart.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "rewards/TypingText.h"
#include "scene/Animator.h"
#include "world/ArrowTarget.h"
#include "world/LedAnimalController.h"

namespace hh::mission {

namespace {
// Labels nest: "SheepManager" with "_player" gives "SheepManager: _player", and a result can be
// passed on as `who` to add a further part.
std::string what(std::string_view who, std::string_view detail) {
  return std::string(who) + ": " + std::string(detail);
}
}  // namespace

int levelOf(Engine& engine, const ModeKeys& mode) {
  int level = engine.prefs().getInt(mode.levelKey);
  // Both ends are inclusive. With 5 levels, 1 and 5 are returned as they are, while 0, 6 and
  // negative values all become 0, which callers treat as no level.
  return level >= 1 && level <= levelCount(engine, mode) ? level : 0;
}

int enterLevel(Engine& engine, const ModeKeys& mode, std::string_view who, const ObjectRef& levels,
               const ObjectRef& player) {
  int level = levelOf(engine, mode);
  if (level == 0) {
    Log::debug(what(who, std::string(mode.levelKey) + " " +
                             std::to_string(engine.prefs().getInt(mode.levelKey)) +
                             " is no level of the mode; nothing is set up"));
    return 0;
  }
  GameObject* root = levels.get();
  // Levels count from 1 and children from 0, so level 3 is child 2. The level is at least 1 here,
  // so the subtraction cannot wrap when cast to an unsigned index.
  GameObject* levelObject = root ? root->child(static_cast<std::size_t>(level - 1)) : nullptr;
  if (!levelObject) {
    Log::debug(what(who, "no level object for level " + std::to_string(level)));
    // Returns the level, not 0, although nothing was activated: 0 is kept for an invalid key. The
    // caller therefore goes on to applyLevelStart, which logs the missing set-up too.
    return level;
  }
  levelObject->setActive(true);
  GameObject* startPoint = levelObject->child(0);
  if (!startPoint) {
    Log::debug(what(who, "level " + std::to_string(level) + " has no start point"));
    // The level object is already active at this point; only the player's placement is skipped,
    // and the level's steps can still be applied.
    return level;
  }
  player.with(what(who, "_player"), [startPoint](GameObject& truck) {
    truck.transform().setPosition(startPoint->transform().position());
    truck.transform().setRotation(startPoint->transform().rotation());
  });
  return level;
}

namespace {
// Runs one step against the manager's references. `who` already carries the step's number and
// action, so a debug line from a helper leads back to the entry in the level's data.
void applyStep(const LevelStep& s, const LevelStartRefs& refs, std::string_view who) {
  using Action = LevelStep::Action;
  switch (s.action) {
    case Action::Mission:
      showMission(refs.bar, s.text, who);
      break;
    case Action::Timer:
      // The tests are for presence, not for value: an explicit 0 is written, while a part the step
      // leaves out keeps what the timer held before.
      if (s.minutes) setMinutes(refs.timer, *s.minutes, who);
      if (s.seconds) setSeconds(refs.timer, *s.seconds, who);
      break;
    case Action::Show:
    case Action::Hide:
      setActive(s.object, s.action == Action::Show, who);
      break;
    case Action::Kinematic:
    case Action::Free:
      setKinematic(s.object, s.action == Action::Kinematic, who);
      break;
    case Action::Enable:
    case Action::Disable: {
      // The step must name a component type even when its object is missing, because the failure
      // branch reads the type's name as well.
      Component* c = s.object ? s.object.get()->getComponent(*s.component) : nullptr;
      if (c) {
        c->setEnabled(s.action == Action::Enable);
      } else {
        logMissing(what(who, "the object's " + s.component->name));
      }
      break;
    }
    case Action::Follow:
      // A step without an object only adjusts the camera: its target and active state stay, and
      // distance and height change just where the step gives them.
      if (s.object.id()) {
        animalCameraActive(s.camera, true, who);
        s.camera.with(what(who, "animal camera"), [&](FollowCamera& f) { f.target = s.object; });
      }
      s.camera.with(what(who, "animal camera"), [&](FollowCamera& f) {
        if (s.distance) f.distance = *s.distance;
        if (s.height) f.height = *s.height;
      });
      break;
    case Action::Arrow:
      arrowAt(refs.arrow, s.object, who);
      break;
    case Action::HideArrow:
      arrowHidden(refs.arrow, who);
      break;
    case Action::Lead:
      // Writes through to the manager's own `anim`, so later button actions drive this animal.
      // With several lead steps the last one wins, and one without an object leaves no animal to
      // drive.
      refs.anim = s.object;
      break;
    case Action::Detach:
      s.object.with(who, [](GameObject& o) { o.setParent(nullptr, true); });
      break;
    case Action::CutScene:
      if (!refs.hasCutScene) {
        Log::debug(what(who, "the mode has no cut scene; the step is skipped"));
      } else {
        // The dialogue bar starts the cut scene once it has typed the mission text out.
        refs.bar.with(what(who, "_type"), [](TypingText& t) { t.cuton = true; });
      }
      break;
  }
}
}  // namespace

LevelSetUp applyLevelStart(Engine& engine, const ModeKeys& mode, const LevelStartRefs& refs,
                           std::string_view who) {
  // The key is read again rather than handed over by enterLevel, so a manager can run the set-up
  // as an operation of its own.
  const int level = levelOf(engine, mode);
  GameObject* root = refs.levels.get();
  GameObject* levelObject =
      root && level > 0 ? root->child(static_cast<std::size_t>(level - 1)) : nullptr;
  LevelSetUp setUp;
  // The empty list sends a missing level object down the same path as one without a LevelStart:
  // the loop is skipped, `found` stays false and the debug line below is written.
  for (const LevelStart* start :
       levelObject ? levelObject->getComponents<LevelStart>() : std::vector<LevelStart*>{}) {
    setUp.found = true;
    // Flags are combined with "or": one LevelStart asking for the ancestor search is enough, and a
    // later one cannot withdraw it.
    setUp.controllerInParents = setUp.controllerInParents || start->controllerInParents;
    // Counting restarts for each LevelStart, so with two of them on one object "step 1" can mean
    // the first step of either.
    int n = 0;
    for (const LevelStep& s : start->steps) {
      // A missing reference names the step: "HorseManager: step 3 (show)".
      applyStep(
          s, refs,
          what(who, "step " + std::to_string(++n) + " (" + LevelStep::actionName(s.action) + ")"));
      // Set only when the mode has a cut scene, so a skipped step does not make the caller wait
      // for one.
      setUp.cutScene =
          setUp.cutScene || (s.action == LevelStep::Action::CutScene && refs.hasCutScene);
    }
  }
  if (!setUp) {
    Log::debug(what(who, "level " + std::to_string(level) +
                             " has no set-up: its level object carries no LevelStart"));
  }
  return setUp;
}

void showMission(const Ref<TypingText>& bar, const std::string& text, std::string_view who) {
  bar.with(what(who, "_type"), [&text](TypingText& t) { t.ShowDlgBar(text); });
}

void setTimer(const Ref<TimeCounter>& timer, float minutes, float seconds, std::string_view who) {
  timer.with(what(who, "_time"), [=](TimeCounter& t) {
    t.Minutes = minutes;
    t.Seconds = seconds;
  });
}

void setMinutes(const Ref<TimeCounter>& timer, float minutes, std::string_view who) {
  timer.with(what(who, "_time"), [=](TimeCounter& t) { t.Minutes = minutes; });
}

void setSeconds(const Ref<TimeCounter>& timer, float seconds, std::string_view who) {
  timer.with(what(who, "_time"), [=](TimeCounter& t) { t.Seconds = seconds; });
}

// Both handles are taken by value, so the coroutine keeps its own copies while it is suspended
// between frames.
Routine startTimerWhenTyped(Ref<TypingText> bar, Ref<TimeCounter> timer) {
  // The bar is resolved again on every pass instead of keeping a pointer across the suspension; if
  // it disappears while typing, the wait ends and the timer starts.
  while (TypingText* t = bar.get()) {
    if (!t->typing()) break;
    co_await NextFrame{};
  }
  startTimer(timer, "level timer");
}

void startTimer(const Ref<TimeCounter>& timer, std::string_view who) {
  timer.with(what(who, "_time"), [](TimeCounter& t) { t.StartTime(); });
}

void vehicleCameraOn(const ObjectRef& camera, std::string_view who) {
  setActive(camera, true, what(who, "vehicle camera"));
  vehicleFollowOn(camera, who);
}

void vehicleFollowOn(const ObjectRef& camera, std::string_view who) {
  behaviourEnabled<FollowCamera>(camera, true, what(who, "vehicle camera's FollowCamera"));
}

void animalCameraOn(const Ref<FollowCamera>& camera, const ObjectRef& target, float distance,
                    float height, std::string_view who) {
  animalCameraActive(camera, true, who);
  camera.with(what(who, "animal camera"), [&](FollowCamera& f) { f.target = target; });
  animalCameraAt(camera, distance, height, who);
}

void animalCameraActive(const Ref<FollowCamera>& camera, bool active, std::string_view who) {
  camera.with(what(who, "animal camera"),
              [active](FollowCamera& f) { f.gameObject().setActive(active); });
}

void animalCameraAt(const Ref<FollowCamera>& camera, float distance, float height,
                    std::string_view who) {
  camera.with(what(who, "animal camera"), [=](FollowCamera& f) {
    f.distance = distance;
    f.height = height;
  });
}

ObjectRef trailerOf(const ObjectRef& player) {
  GameObject* truck = player.get();
  GameObject* a = truck ? truck->child(0) : nullptr;
  GameObject* b = a ? a->child(0) : nullptr;
  // Any gap on the path 0/0/1 gives an empty reference instead of a failure, so the caller handles
  // a truck without a trailer like any other missing object.
  return b ? b->child(1) : nullptr;
}

void trailerOn(const ObjectRef& player, std::string_view who) {
  setActive(trailerOf(player), true, what(who, "the truck's trailer (child 0/0/1 of _player)"));
}

void setKinematic(const ObjectRef& body, bool kinematic, std::string_view who) {
  // A missing object and an object without a rigid body end in the same debug line; the animator
  // and mesh collider helpers below work alike.
  Rigidbody* rb = body ? body.get()->getComponent<Rigidbody>() : nullptr;
  if (rb) {
    rb->setKinematic(kinematic);
  } else {
    logMissing(what(who, "rigid body"));
  }
}

void animatorEnabled(const ObjectRef& object, bool enabled, std::string_view who) {
  Animator* a = object ? object.get()->getComponent<Animator>() : nullptr;
  if (a) {
    a->setEnabled(enabled);
  } else {
    logMissing(what(who, "animator"));
  }
}

void firstChildMeshCollider(const ObjectRef& object, bool enabled, std::string_view who) {
  GameObject* first = object ? object.get()->child(0) : nullptr;
  MeshCollider* c = first ? first->getComponent<MeshCollider>() : nullptr;
  if (c) {
    c->setEnabled(enabled);
  } else {
    logMissing(what(who, "mesh collider on the first child"));
  }
}

void arrowTo(const Ref<ArrowTarget>& arrow, const std::vector<ObjectRef>& targets, std::size_t k,
             std::string_view who) {
  // With 3 targets, k = 2 is the last one accepted and k = 3 is refused. The check must precede
  // the indexing below, which has no bounds check.
  if (k >= targets.size()) {
    Log::debug(what(
        who, "_assighntargets has no entry " + std::to_string(k) + "; the arrow keeps its target"));
    return;
  }
  arrow.with(what(who, "_target"), [&](ArrowTarget& a) { a._target = targets[k]; });
}

void arrowAt(const Ref<ArrowTarget>& arrow, const ObjectRef& target, std::string_view who) {
  if (!target) {
    logMissing(what(who, "the arrow's target"));
    return;
  }
  // Only the target changes. An arrow whose object arrowHidden deactivated is not activated again
  // here.
  arrow.with(what(who, "_target"), [&](ArrowTarget& a) { a._target = target; });
}

void arrowHidden(const Ref<ArrowTarget>& arrow, std::string_view who) {
  arrow.with(what(who, "_target"), [](ArrowTarget& a) { a.gameObject().setActive(false); });
}

LedAnimalController* controllerOf(const ObjectRef& anim, bool ancestors,
                                  std::string_view missingLine) {
  GameObject* animal = anim.get();
  LedAnimalController* c = nullptr;
  if (animal) {
    c = ancestors ? animal->getComponentInParent<LedAnimalController>()
                  : animal->getComponent<LedAnimalController>();
  }
  if (!c && !missingLine.empty()) Log::debug(missingLine);
  return c;
}

TruckController* truckInPlay(const std::vector<ObjectRef>& trucks) {
  for (const ObjectRef& t : trucks) {
    GameObject* o = t.get();
    auto* c = o ? o->getComponent<TruckController>() : nullptr;
    // `c` is non-null only when `o` is, so `o` needs no test of its own. List order decides when
    // several trucks qualify.
    if (c && o->activeInHierarchy() && c->hasDriveInput()) return c;
  }
  return nullptr;
}

std::vector<ObjectRef> objectsTagged(const Engine& engine, const std::vector<std::string>& tags) {
  std::vector<ObjectRef> found;
  // No duplicates are removed: a tag listed twice adds its objects twice.
  for (const std::string& tag : tags) {
    for (GameObject* o : engine.findAllWithTag(tag))
      found.emplace_back(o);
  }
  return found;
}

}  // namespace hh::mission
