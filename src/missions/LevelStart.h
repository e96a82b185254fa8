#pragma once
// What the start of a level does, written on the level's object as ordered steps. The mode's
// manager applies them, in order and within one frame, when the level starts:
//
//   { "type": "LevelStart", "controllerInParents": true, "steps": [
//       {"do": "mission", "text": "Take horse towards farm"},
//       {"do": "timer", "minutes": 2, "seconds": 40},
//       {"do": "hide", "object": "VehicleCamera"},
//       {"do": "follow", "camera": "AnimalCamera", "target": "Modes/HorseMode/LedHorse",
//        "distance": 8.36, "height": 4.99},
//       {"do": "lead", "animal": "Modes/HorseMode/LedHorse"},
//       {"do": "hideArrow"} ] }
//
// The steps:
//   mission    types `text` on the manager's dialogue bar
//   timer      writes the manager's timer: `minutes`, `seconds`, or both
//   show, hide activates or deactivates `object`
//   kinematic, free
//              sets or clears the kinematic flag of `object`'s rigid body
//   enable, disable
//              switches the `component` (a registered type name) on `object` on or off
//   follow     the animal camera `camera` (a FollowCamera): with `target` it is activated and
//              follows the target; `distance` and `height` are written when given
//   arrow      points the manager's guiding arrow at `to`
//   hideArrow  deactivates the guiding arrow's object
//   lead       makes `animal` the led animal the action buttons drive
//   detach     takes `object` off its parent, keeping its world placement
//   cutScene   plays the mode's cut scene once the level can be seen; the clock starts when it
//              ends instead of when the mission text has been typed out
//
// The clock otherwise starts once the mission text is typed out (at once without one). With
// `controllerInParents` the action buttons also look for the led animal's controller on its
// ancestors. A level object may carry more than one LevelStart (a prefab's and its
// placement's): they apply in the order they are written. A malformed step fails the scene's
// load with a message naming the step and the key.

#include <optional>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"

namespace hh {

class FollowCamera;
struct TypeInfo;

struct LevelStep {
  enum class Action {
    Mission,
    Timer,
    Show,
    Hide,
    Kinematic,
    Free,
    Enable,
    Disable,
    Follow,
    Arrow,
    HideArrow,
    Lead,
    Detach,
    CutScene
  };
  Action action = Action::Mission;
  std::string text;
  std::optional<float> minutes;
  std::optional<float> seconds;
  std::optional<float> distance;
  std::optional<float> height;
  ObjectRef object;  // show, hide, kinematic, free, enable, disable, detach; lead's animal;
                     // arrow's target; follow's target
  Ref<FollowCamera> camera;
  const TypeInfo* component = nullptr;  // enable, disable

  static const char* actionName(Action a);
};

class LevelStart : public Component {
 public:
  std::vector<LevelStep> steps;
  bool controllerInParents = false;

  static void bind(TypeBuilder<LevelStart>& t);
};

}  // namespace hh
