#pragma once
// The tiger mode's mission manager ("MDeer", "DLevel", its levels from data). Like HorseMissions
// it starts the level on the first frame from its LevelStart, after setting the time scale to
// 1; no button locks, no cut scene. Its up, idle and kick operations look for the controller on
// `anim` or, where the level's start says so (`controllerInParents`, then writing "Human
// controller not found" when there is none), an ancestor.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class ArrowTarget;
class FollowCamera;
class TimeCounter;
class TypingText;

class TigerMissions : public Behaviour {
 public:
  static inline Ref<TigerMissions> deerManager;  // set on creation

  ObjectRef _levels;
  ObjectRef _player;
  Ref<TypingText> _type;
  Ref<TimeCounter> _time;
  Ref<ArrowTarget> _target;
  std::vector<ObjectRef> _assighntargets;
  ObjectRef animalcontrolls;
  ObjectRef _playercontrolls;     // the truck controls
  ObjectRef rcccam;               // the vehicle camera
  Ref<FollowCamera> _targetDeer;  // the animal camera
  ObjectRef back;
  ObjectRef anim;
  ObjectRef cheeta1;
  ObjectRef cheeta2;
  ObjectRef cheeta3;
  ObjectRef seconpositiontruck;
  ObjectRef firstpositiontruck;
  ObjectRef firstcheetatruck;
  ObjectRef secondcheetatruck;

  void awake() override;
  void start() override;

  void _textoflevel();
  void _upmoveSheep();
  void _idle();
  void _kickSheep();

  static void bind(TypeBuilder<TigerMissions>& t);

 private:
  bool controllerInParents_ = false;  // the level's action buttons also search ancestors
};

}  // namespace hh
