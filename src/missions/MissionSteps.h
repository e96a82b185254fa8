#pragma once
// The steps the mission manager (MissionManager, one type per mode) builds its level set-ups
// from (a level's LevelStart names them in data). Each takes the manager's references as they
// are; a missing one changes nothing and writes one debug line naming `who` (the manager and
// field, e.g. "HorseManager: next").

#include <string>
#include <string_view>
#include <vector>

#include "core/GameObject.h"
#include "core/Handle.h"
#include "core/Routine.h"

namespace hh {

class ArrowTarget;
class Behaviour;
class Engine;
class FollowCamera;
class LedAnimalController;
class LevelStart;
class TimeCounter;
class TruckController;
class TypingText;
struct ModeKeys;

namespace mission {

// The level start shared by the managers: reads the mode's level key L; when L is a level of
// the mode, activates child L - 1 of `levels` and gives `player` the world position, then the
// world rotation, of that level object's first child. Returns L, or 0 (with a debug line) when
// L is outside 1..levels, in which case nothing is touched.
int enterLevel(Engine& engine, const ModeKeys& mode, std::string_view who, const ObjectRef& levels,
               const ObjectRef& player);

// The mode's level key as a level number of the mode, or 0 when it is outside 1..levels.
int levelOf(Engine& engine, const ModeKeys& mode);

// What a manager hands over to start a level from its level object's LevelStart.
struct LevelStartRefs {
  const ObjectRef& levels;  // the manager's `_levels`
  const Ref<TypingText>& bar;
  const Ref<TimeCounter>& timer;
  const Ref<ArrowTarget>& arrow;
  ObjectRef& anim;           // the led animal, written by `lead`
  bool hasCutScene = false;  // whether the mode has a cut scene for `cutScene`
};

// What a level's start asked of its manager beyond its steps.
struct LevelSetUp {
  bool found = false;                // the level object carries a LevelStart
  bool controllerInParents = false;  // the action buttons also search the animal's ancestors
  bool cutScene = false;             // the mode's cut scene plays; the clock starts at its end
  explicit operator bool() const { return found; }
};

// The mode's level L's set-up: each LevelStart on its level object (child L - 1 of `levels`)
// in the order they are written, their steps applied in order. When the level object carries
// none, nothing is set up, a debug line says so and the result is false.
LevelSetUp applyLevelStart(Engine& engine, const ModeKeys& mode, const LevelStartRefs& refs,
                           std::string_view who);

// Types the mission text on the dialogue bar.
void showMission(const Ref<TypingText>& bar, const std::string& text, std::string_view who);
// Writes both timer fields (M:S), or only `Minutes` (M:–).
void setTimer(const Ref<TimeCounter>& timer, float minutes, float seconds, std::string_view who);
void setMinutes(const Ref<TimeCounter>& timer, float minutes, std::string_view who);
void setSeconds(const Ref<TimeCounter>& timer, float seconds, std::string_view who);
// Starts the level timer once the dialogue bar has typed its text out (at once when there is
// no bar or it is not typing). Run it as a routine of the manager.
Routine startTimerWhenTyped(Ref<TypingText> bar, Ref<TimeCounter> timer);
void startTimer(const Ref<TimeCounter>& timer, std::string_view who);

// Vehicle camera on: activates its object and enables its follow camera.
void vehicleCameraOn(const ObjectRef& camera, std::string_view who);
// Only enables the vehicle camera's follow camera (its object's active state untouched).
void vehicleFollowOn(const ObjectRef& camera, std::string_view who);
// Animal camera on `target` at `distance` / `height`.
void animalCameraOn(const Ref<FollowCamera>& camera, const ObjectRef& target, float distance,
                    float height, std::string_view who);
void animalCameraActive(const Ref<FollowCamera>& camera, bool active, std::string_view who);
void animalCameraAt(const Ref<FollowCamera>& camera, float distance, float height,
                    std::string_view who);

// The truck's hitched trailer: its child 0, that child's child 0, and that one's child 1.
ObjectRef trailerOf(const ObjectRef& player);
void trailerOn(const ObjectRef& player, std::string_view who);
// Sets or clears the kinematic flag of the rigid body on the object.
void setKinematic(const ObjectRef& body, bool kinematic, std::string_view who);
// Enables or disables the parameter-based animator on the object.
void animatorEnabled(const ObjectRef& object, bool enabled, std::string_view who);
// Enables or disables the mesh collider on the object's first child.
void firstChildMeshCollider(const ObjectRef& object, bool enabled, std::string_view who);
// Enables or disables the behaviour of type T on the object.
template <class T>
void behaviourEnabled(const ObjectRef& object, bool enabled, std::string_view who) {
  T* b = object ? object.get()->template getComponent<T>() : nullptr;
  if (b) {
    b->setEnabled(enabled);
  } else {
    logMissing(who);
  }
}

// Points the guiding arrow at entry k of `targets`; an index outside the list changes nothing
// and writes a debug line.
void arrowTo(const Ref<ArrowTarget>& arrow, const std::vector<ObjectRef>& targets, std::size_t k,
             std::string_view who);
// Points the guiding arrow at `target`, the place the player must reach next.
void arrowAt(const Ref<ArrowTarget>& arrow, const ObjectRef& target, std::string_view who);
// Deactivates the arrow's object.
void arrowHidden(const Ref<ArrowTarget>& arrow, std::string_view who);

// The led animal's controller: on `anim` itself, or with `ancestors` on `anim` or its nearest
// ancestor that has one. When none is found writes `missingLine` (if not empty).
LedAnimalController* controllerOf(const ObjectRef& anim, bool ancestors,
                                  std::string_view missingLine);

// The truck the player drives now: the first of `trucks` active in the hierarchy whose drive
// controls are on screen, or null (none is driven while the truck stands frozen in a zone).
TruckController* truckInPlay(const std::vector<ObjectRef>& trucks);

// Every object tagged one of `tags`, active or not, in the order of `tags`.
std::vector<ObjectRef> objectsTagged(const Engine& engine, const std::vector<std::string>& tags);

}  // namespace mission
}  // namespace hh
