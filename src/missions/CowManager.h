#pragma once
// The camel mode's mission manager ("MCow", "CLevel", 5 levels). Like HorseManager it sets the
// level up on the first frame, after setting the time scale to 1 and turning the vehicle camera
// object off (also on creation); no button locks, no cut scene. Up and kick look for the
// controller on `anim` or an ancestor in levels 1, 2, 4 and 5, on `anim` itself in level 3;
// idle acts only in levels 1, 2, 4 and 5.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class ArrowTarget;
class FollowCamera;
class TimeCounter;
class TypingText;

class CowManager : public Behaviour {
 public:
  static inline Ref<CowManager> cowManager;  // set on creation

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

  static void bind(TypeBuilder<CowManager>& t);

 private:
  void level1();
  void level2();
  void loadingLevel(ObjectRef animal);
  void level3();
  void level4();
  void level5();
};

}  // namespace hh
