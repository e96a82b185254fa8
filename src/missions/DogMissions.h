#pragma once
// The dog mode's mission manager ("MDog", "DogLevel", its levels from data). Like HorseMissions
// it starts the level on the first frame from its LevelStart; it never sets the time scale,
// locks no button and has no cut scene. Its up, idle and kick
// operations take the controller on `anim` itself.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class ArrowTarget;
class TimeCounter;
class TypingText;

class DogMissions : public Behaviour {
 public:
  static inline Ref<DogMissions> dogManager;  // set on creation

  ObjectRef _levels;
  ObjectRef _player;
  Ref<TypingText> _type;
  Ref<TimeCounter> _time;
  Ref<ArrowTarget> _target;
  std::vector<ObjectRef> _assighntargets;
  ObjectRef back;
  ObjectRef rccCamera;  // the vehicle camera
  ObjectRef anim;
  ObjectRef firstdog;
  ObjectRef seconddog;
  ObjectRef truckdog;
  ObjectRef truckcontrolls;
  ObjectRef Dogcontrols;  // the animal controls
  ObjectRef truckdesti;
  ObjectRef arrowlevel5;
  ObjectRef came1;
  ObjectRef came2;
  ObjectRef came3;

  void awake() override;
  void start() override;

  void _textoflevel();
  void _upmoveLion();
  void _idle();
  void _kickLion();

  static void bind(TypeBuilder<DogMissions>& t);
};

}  // namespace hh
