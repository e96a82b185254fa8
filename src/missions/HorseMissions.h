#pragma once
// The horse mode's mission manager ("MHorse", "HLevel", its levels from data). On the level's
// first frame it activates level object HLevel - 1 under `_levels`, puts the truck on that
// level's start point (the level object's first child) and applies the level's start
// `_textoflevel`: the LevelStart on the level object (mission text, timer, cameras, controls,
// guiding arrow, truck and trailer, the led animal `anim`). The timer starts when the mission
// text has been typed out, or, in a level whose start asks for the cut scene, when the cut
// scene hands the truck over. A level number the mode does not have sets nothing up and writes
// a debug line.
//
// The up, idle and kick buttons drive the led animal's LedAnimalController (up and idle also
// search its ancestors where the level's start says so); up locks its button for 2.7 s and
// kick for 1 s, as long as the action plays. The cut scene lasts 25.5 s,
// started by the dialogue bar's `strtscene` once the mission text is typed out, with `ring`
// appearing after 3 s; it plays once per level, from when the timer's "Get ready" cover lifts.
// While it plays, `skip` (a control on screen) is shown and SkipCutScene hands the truck over at
// once, leaving the level as the cut scene's end does; before the cut scene and after the
// hand-over a skip does nothing.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class ArrowTarget;
class Button;
class FollowCamera;
class TimeCounter;
class TypingText;

class HorseMissions : public Behaviour {
 public:
  static inline Ref<HorseMissions> horseManager;  // set on creation

  ObjectRef _levels;  // child i - 1 is level i; its first child is the start point
  ObjectRef _player;  // the truck; its child 0/0/1 is the hitched trailer
  ObjectRef next;     // shown by the truck when the level-2 hitch completes
  Ref<TypingText> _type;
  Ref<TimeCounter> _time;
  Ref<ArrowTarget> _target;
  std::vector<ObjectRef> _assighntargets;  // the arrow's targets, by index per level
  ObjectRef horse1st;
  ObjectRef horse3rd;
  ObjectRef horse4th;
  ObjectRef animalcontrolls;
  ObjectRef truckcontrolls;
  ObjectRef rcccam;                // the vehicle camera; also carries a FollowCamera
  Ref<FollowCamera> _targethorse;  // the animal camera
  ObjectRef _1sthorsetruck;
  ObjectRef _2ndhorsetruck;
  ObjectRef destination;
  ObjectRef destination1;
  ObjectRef back;  // carries an Animator
  ObjectRef _2ndlevelhorse;
  ObjectRef anim;  // the led animal the action buttons drive
  ObjectRef upbtn;
  ObjectRef kickbtn;
  ObjectRef cutscene;
  ObjectRef nextlvl3;
  ObjectRef sound;
  ObjectRef ring;
  ObjectRef skip;  // shown while the cut scene plays

  void awake() override;
  void onEnable() override;
  void start() override;

  // The level set-up of the level "HLevel" names.
  void _textoflevel();
  void _upmovehorse();
  void _idle();
  void _kickhorse();
  // Starts the level-3 cut scene (once the "Get ready" cover has lifted).
  void cut3();
  void ringon();
  // Ends the playing cut scene now, as its end does; nothing outside it.
  void SkipCutScene();
  bool cutScenePlaying() const { return cutPlaying_; }
  // Enables the controller of the horse standing in the truck (for the scene to call).
  void wait11();

  static void bind(TypeBuilder<HorseMissions>& t);

 private:
  Routine Nextframe();
  void handOverTruck();
  Routine waitforupbuttton(Ref<Button> button);
  Routine waitforkickbuttton(Ref<Button> button);
  bool controllerInParents_ = false;  // the level's action buttons also search ancestors
  bool cutSceneAsked_ = false;        // the level's start asked for the cut scene
  bool cutStarted_ = false;           // the cut scene plays once
  bool cutPlaying_ = false;           // shown, not yet handed over
  RoutineId cutRoutine_ = 0;
};

}  // namespace hh
