#pragma once
// Keeps a screen's ad icon hidden: each activation switches `iconad` off.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class AdIconSwitchOff : public Behaviour {
 public:
  ObjectRef iconad;  // the ad icon

  void onEnable() override;

  static void bind(TypeBuilder<AdIconSwitchOff>& t);
};

}  // namespace hh
