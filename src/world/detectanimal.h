#pragma once
// The delivery goal of a level: a trigger volume that receives led animals (colliders tagged
// "animal", whose parent object is the animal). An arrival, in order:
//   1. writes the entering object's tag to the debug log; anything not tagged "animal" stops here;
//   2. shows the arrival gauge (`P1`, the fill image `P2`) and stops the clip animations of
//      `Horse1`, `Horse2`, `Camal1` and `camal2`; runs one gauge step (`Animal_Anim_On`), which
//      repeats once a frame, 0.005 at a time, until the gauge is full and fades away;
//   3. for the chosen mode: switches the mode's animal controls off, sets the time scale to 1,
//      completes the level (shows the goal's first child and calls `lvl_complete` 5 s later)
//      and pays the reward: 200 to "Price", and the mode's unlock count + 1 when the level played
//      equals the count and has a next level.
// `lvl_complete` completes the level through LevelOutcome with the "Success" event and the
// `_levelComplete` panel, so however many arrivals there are the level completes once.
//
// Each animal is delivered once: the same animal walking in again is logged and ignored. A gauge
// that is already full is not shown again. Arrivals after the level has failed pay nothing.
// The bear mode completes here like the others (its zones never complete a level on foot).

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Image;
struct ModeKeys;

class detectanimal : public Behaviour {
 public:
  ObjectRef _levelComplete;  // the level-complete screen
  ObjectRef lioncontrols;    // the bear mode's on-screen animal controls
  ObjectRef P1;              // the arrival gauge's panel
  Ref<Image> P2;             // the arrival gauge's fill image
  ObjectRef Horse1;
  ObjectRef Horse2;
  ObjectRef Camal1;
  ObjectRef camal2;

  void onTriggerEnter(Collider& other) override;

  void Animal_Anim_On();
  void lvl_complete();

  static void bind(TypeBuilder<detectanimal>& t);

 private:
  void showGauge();
  void stopAnimations();
  void stopAnimation(const ObjectRef& animal, const char* name);
  void fadeGauge();
  void runMode(const ModeKeys& mode, GameObject& entering);
  void completion();
  void reward(const ModeKeys& mode);
  bool deliveredBefore(GameObject* animal);

  std::vector<ObjectRef> delivered_;
};

}  // namespace hh
