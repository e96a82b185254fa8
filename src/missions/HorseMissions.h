#pragma once
// The horse mode's mission manager ("MHorse", "HLevel", its levels from data): a MissionManager
// that sets the time scale to 1 on creation, on activation and on the level's first frame, and
// adds two things of its own: locked action buttons and the cut scene.
//
// Up and idle look for the led animal's controller on its ancestors too where the level's start
// says so (idle always writes "Human Controller not found" when it finds none, up only when it
// searched the ancestors); kick looks on `anim` itself. Up locks its button `upbtn` for 2.7 s and
// kick `kickbtn` for 1 s, as long as the action plays.
//
// A level whose start has the `cutScene` step plays the cut scene (25.5 s), started by the
// dialogue bar's `strtscene` once the mission text is typed out, with `ring` appearing after
// 3 s; it plays once per level, from when the timer's "Get ready" cover lifts, and that level's
// clock starts when the cut scene hands the truck over instead of when the text is typed out.
// While it plays, `skip` (a control on screen) is shown and SkipCutScene hands the truck over at
// once, leaving the level as the cut scene's end does; before the cut scene and after the
// hand-over a skip does nothing.

#include <string>

#include "core/Handle.h"
#include "missions/MissionManager.h"

namespace hh {

class Button;
class FollowCamera;

class HorseMissions : public MissionManager {
 public:
  static inline Ref<HorseMissions> horseManager;  // set on creation

  ObjectRef next;  // shown by the truck when the level-2 hitch completes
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
  ObjectRef _2ndlevelhorse;
  ObjectRef upbtn;
  ObjectRef kickbtn;
  ObjectRef cutscene;
  ObjectRef nextlvl3;
  ObjectRef sound;
  ObjectRef ring;
  ObjectRef skip;  // shown while the cut scene plays

  void awake() override;

  // Starts the cut scene (once the "Get ready" cover has lifted) in a level that asks for it.
  void cut3();
  void ringon();
  // Ends the playing cut scene now, as its end does; nothing outside it.
  void SkipCutScene();
  bool cutScenePlaying() const { return cutPlaying_; }
  // Enables the controller of the horse standing in the truck (for the scene to call).
  void wait11();

  static void bind(TypeBuilder<HorseMissions>& t);

 protected:
  const Rules& rules() const override;
  void levelSetUp(const mission::LevelSetUp& level) override;
  void afterUp() override;
  void afterKick() override;

 private:
  Routine playCutScene();
  void handOverTruck();
  // Gives the button back after `seconds`; `who` names it should it be gone by then.
  Routine unlockAfter(Ref<Button> button, double seconds, std::string who);
  bool cutSceneAsked_ = false;  // the level's start asked for the cut scene
  bool cutStarted_ = false;     // the cut scene plays once
  bool cutPlaying_ = false;     // shown, not yet handed over
  RoutineId cutRoutine_ = 0;
};

}  // namespace hh
