#pragma once
// The goat and sheep mode's mission manager ("MSheep", "SLevel", its levels from data). Like
// HorseMissions it starts the level on the first frame from its LevelStart, after setting the
// time scale to 1; no button locks,
// no cut scene. Its up, idle and kick operations take the controller on `anim` itself.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class ArrowTarget;
class FollowCamera;
class TimeCounter;
class TypingText;

class GoatAndSheepMissions : public Behaviour {
 public:
  static inline Ref<GoatAndSheepMissions> sheepManager;  // set on creation

  ObjectRef _levels;
  ObjectRef _player;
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
  ObjectRef sheep1st;
  ObjectRef goat1st;
  ObjectRef sheep2nd;
  ObjectRef _trucksheep1;
  ObjectRef _trucksheep2;
  ObjectRef seconpositiontruck;
  ObjectRef firstpositiontruck;

  void awake() override;
  void start() override;

  void _textoflevel();
  void _upmoveSheep();
  void _idle();
  void _kickSheep();

  static void bind(TypeBuilder<GoatAndSheepMissions>& t);
};

}  // namespace hh
