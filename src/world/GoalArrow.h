#pragma once
// The guiding arrow of the levels played on foot, placed in frames that are drawn (only the
// picture reads it): its `pointer` child hovers `height` above the
// animal the player leads, `lead` ahead of it, and turns towards that animal's goal. The pairs come
// from the scene's delivery goals (DeliveryGoal, trailers' loading points among them): a goal in
// play (active, enabled) and an animal it accepts that is being led (active, its
// LedAnimalController enabled) and has not arrived there yet; of several pairs the nearest wins.
// With no such pair, or once the level is decided, the pointer is hidden. The goals are found by
// their type when the arrow starts, so a level only has to place its goal with the animals it
// accepts.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class GoalArrow : public Behaviour {
 public:
  ObjectRef pointer;    // the arrow's shape, modelled along +z
  float height = 0.4f;  // metres above the animal's feet
  float lead = 3.0f;    // metres ahead of it, towards the goal

  void start() override;
  void beforeDraw() override;

  // What the arrow points from and at now, or nullptr.
  GameObject* animal() const { return animal_.get(); }
  GameObject* goal() const { return goal_.get(); }

  static void bind(TypeBuilder<GoalArrow>& t);

 private:
  void choose();

  std::vector<ObjectRef> goals_;
  ObjectRef animal_, goal_;
};

}  // namespace hh
