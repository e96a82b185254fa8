#pragma once
// The camel mode's mission manager ("MCow", "CLevel", its levels from data). Like HorseMissions
// it starts the level on the first frame from its LevelStart, after setting the time scale to 1
// and turning the vehicle camera object off (also on creation); no button locks, no cut scene.
// Up and kick look for the controller on `anim` or, where the level's start says so
// (`controllerInParents`), an ancestor; idle acts only in those levels.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class ArrowTarget;
class FollowCamera;
class TimeCounter;
class TypingText;

class CamelMissions : public Behaviour {
 public:
  static inline Ref<CamelMissions> cowManager;  // set on creation

  ObjectRef _levels;
  ObjectRef _player;
  ObjectRef next;  // shown by the truck when the level-2 hitch completes
  Ref<TypingText> _type;
  Ref<TimeCounter> _time;
  Ref<ArrowTarget> _target;
  std::vector<ObjectRef> _assighntargets;
  ObjectRef animalcontrolls;
  ObjectRef _playercontrolls;      // the truck controls
  ObjectRef rcccam;                // the vehicle camera
  Ref<FollowCamera> _targetSheep;  // the animal camera
  ObjectRef back;
  ObjectRef anim;
  ObjectRef _1stlevelcow;
  ObjectRef camal1st;
  ObjectRef camal2nd;
  ObjectRef camal3rd;
  ObjectRef firstcamaltruck;
  ObjectRef secondcamaltruck;
  ObjectRef seconpositiontruck;
  ObjectRef firstpositiontruck;

  void awake() override;
  void start() override;

  void _textoflevel();
  void _upmoveSheep();
  void _idle();
  void _kickSheep();

  static void bind(TypeBuilder<CamelMissions>& t);

 private:
  bool controllerInParents_ = false;  // the level's action buttons also search ancestors
};

}  // namespace hh
