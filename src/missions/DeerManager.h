#pragma once
// The tiger mode's mission manager ("MDeer", "DLevel", 5 levels). Like HorseManager it sets the
// level up on the first frame, after setting the time scale to 1; no button locks, no cut
// scene. Its up, idle and kick operations look for the controller on `anim` or an ancestor in
// levels 1, 2, 4 and 5 (writing "Human controller not found" when there is none), on `anim`
// itself in level 3.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class ArrowTarget;
class FollowCamera;
class TimeCounter;
class TypingText;

class DeerManager : public Behaviour {
 public:
  static inline Ref<DeerManager> deerManager;  // set on creation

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

  static void bind(TypeBuilder<DeerManager>& t);

 private:
  void level1();
  void level2();
  void loadingLevel(ObjectRef animal);
  void level3();
  void level4();
  void level5();
};

}  // namespace hh
