#pragma once
// What put the player back during a level, as the level's stars see it: a level won without a
// rescue earns more. The truck's rescue (missions/TruckRescue) is one; the stars reach it only
// through this, so the flow does not include the missions.

#include "core/Behaviour.h"

namespace hh {

class RescueCount : public Behaviour {
 public:
  // How many rescues the player has had since the level started.
  virtual int rescues() const = 0;

  static void bind(TypeBuilder<RescueCount>&) {}
};

}  // namespace hh
