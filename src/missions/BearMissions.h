#pragma once
// The bear mode's mission manager ("MLion", "LLevel", its levels from data). Like HorseMissions
// it starts the level on the first frame from its LevelStart; it has no static instance, never
// sets the time scale, locks no button and has no cut scene. Its up, idle and kick operations
// look for the controller on `anim` or, where the level's start says so, an ancestor.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class ArrowTarget;
class FollowCamera;
class TimeCounter;
class TypingText;

class BearMissions : public Behaviour {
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

  static void bind(TypeBuilder<BearMissions>& t);

 private:
  bool controllerInParents_ = false;  // the level's action buttons also search ancestors
};

}  // namespace hh
