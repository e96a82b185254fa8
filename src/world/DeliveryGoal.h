#pragma once
// The delivery goal of a level: a trigger volume that receives led animals (colliders tagged
// "animal", whose parent object is the animal). An arrival, in order:
//   1. writes the entering object's tag to the debug log; anything not tagged "animal" stops here;
//   2. shows the arrival gauge (`P1`, the fill image `P2`) and stops the clip animations of
//      `Horse1`, `Horse2`, `Camal1` and `camal2`; runs one gauge step (`Animal_Anim_On`), which
//      repeats once a frame until the gauge is full (in `fillSeconds` of game time, 4 s by
//      default: 0.005 a 0.02 s step) and fades away;
//   3. receives the animal: it cross-fades to "Idle", the controls that led it (`lioncontrols`,
//      whatever the mode) go, the time scale is 1, the level completes (the goal's first child
//      shows and `lvl_complete` follows 5 s later) and the reward is paid: 200 to "Price" (the
//      completion opens the next level, LevelOutcome).
// `lvl_complete` completes the level through LevelOutcome with the "Success" event and the
// `_levelComplete` panel, so however many arrivals there are the level completes once.
//
// Each animal is delivered once: the same animal walking in again is logged and ignored. A goal
// whose `accepts` lists animals is reached only by those (the animal the level is about, or the
// seat it rides on where the level is a drive with it aboard): anything else tagged "animal",
// such as a seat on a truck driven in, is logged and ignored. Once the level's outcome is
// earned or decided (won, or lost) an arrival pays and changes nothing, so the reward comes once.
// The goal's first arrival starts its gauge empty and visible, whatever a zone of the truck
// left in the shared gauge; a gauge this goal has already filled is not shown again. The
// unlock is written by the completion (LevelOutcome).
// Every mode completes here alike: what differs per goal is its data.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Image;

class DeliveryGoal : public Behaviour {
 public:
  ObjectRef _levelComplete;  // the level-complete screen
  ObjectRef
      animalControls;  // the led animal's on-screen controls, hidden on arrival ("lioncontrols")
  ObjectRef P1;        // the arrival gauge's panel
  Ref<Image> P2;       // the arrival gauge's fill image
  ObjectRef Horse1;
  ObjectRef Horse2;
  ObjectRef Camal1;
  ObjectRef camal2;
  std::vector<ObjectRef> accepts;  // the animals that reach this goal; empty: any animal
  float fillSeconds = 4;           // seconds of game time the arrival gauge takes to fill

  void onTriggerEnter(Collider& other) override;

  void Animal_Anim_On();
  void lvl_complete();

  // Whether `animal` (the animal object itself) is one this goal takes.
  bool accepted(GameObject& animal) const;
  // Whether `animal` has arrived here already.
  bool delivered(const GameObject& animal) const;

  static void bind(TypeBuilder<DeliveryGoal>& t);

 private:
  void showGauge();
  void stopAnimations();
  void stopAnimation(ObjectRef DeliveryGoal::*animal);
  void gaugeFrameAlpha(float alpha);
  void receive(GameObject& entering);
  void completion();
  void reward();
  bool deliveredBefore(GameObject* animal);

  std::vector<ObjectRef> delivered_;
  bool gaugeStarted_ = false;
};

}  // namespace hh
