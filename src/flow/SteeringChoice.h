#pragma once
// The truck's steering as the player chose it in the settings ("Steering"): while its object is
// active it shows the two steering buttons (`buttons`) or the on-screen stick (`stick`), never
// both.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class SteeringChoice : public Behaviour {
 public:
  std::vector<ObjectRef> buttons;
  ObjectRef stick;

  void onEnable() override;

  static void bind(TypeBuilder<SteeringChoice>& t);
};

}  // namespace hh
