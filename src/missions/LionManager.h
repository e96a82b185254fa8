#pragma once
// The bear mode's mission manager ("MLion", "LLevel", 5 levels). Like HorseManager it sets the
// level up on the first frame (level object, start point, mission text, timer, cameras,
// controls, arrow, `anim`); it has no static instance, never sets the time scale, locks no
// button and has no cut scene. Its up, idle and kick operations look for the controller on
// `anim` or an ancestor in levels 1, 4 and 5, on `anim` itself otherwise.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class ArrowTarget;
class FollowCamera;
class TimeCounter;
class TypingText;

class LionManager : public Behaviour {
 public:
  ObjectRef _levels;
  ObjectRef _player;
  Ref<TypingText> _type;
  Ref<TimeCounter> _time;
  Ref<ArrowTarget> _target;
  std::vector<ObjectRef> _assighntargets;
  Ref<FollowCamera> _targetLionCam;  // the animal camera
  ObjectRef back;
  ObjectRef rccCamera;  // the vehicle camera
  ObjectRef anim;
  ObjectRef firstlion;
  ObjectRef secondlion;
  ObjectRef trucklion;
  ObjectRef trucklion2;
  ObjectRef truckcontrolls;
  ObjectRef lioncontrols;  // the animal controls
  ObjectRef arrowlevel3;
  ObjectRef came1;

  void start() override;

  void _textoflevel();
  void _upmoveLion();
  void _idle();
  void _kickLion();

  static void bind(TypeBuilder<LionManager>& t);

 private:
  void level1();
  void level2();
  void level3();
  void level4();
  void level5();
};

}  // namespace hh
