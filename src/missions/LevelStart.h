#pragma once
// What the start of a level does, written on the level's object, for a level its mode's
// manager has no set-up of its own for (a level added to the mode's list in data). The
// manager applies it through the same steps as its own set-ups (MissionSteps.h):
//
//   { "type": "LevelStart", "mission": "Drive truck to the farm.", "minutes": 3, "seconds": 0,
//     "drive": true, "trailer": true, "arrow": "Modes/HorseMode/Levels/Level7/Finish" }
//
// `mission` is typed on the dialogue bar (none when empty) and the timer starts once it is
// typed out. With `drive` the player drives the truck from the level's start: the truck shown
// and free, the drive controls and the vehicle camera on, the animal controls off. `trailer`
// shows the truck's trailer. The guiding arrow points at `arrow`, or is hidden without one.

#include <string>

#include "core/Component.h"
#include "core/Handle.h"

namespace hh {

class LevelStart : public Component {
 public:
  std::string mission;
  float minutes = 0;
  float seconds = 0;
  bool drive = true;
  bool trailer = false;
  ObjectRef arrow;

  static void bind(TypeBuilder<LevelStart>& t);
};

}  // namespace hh
