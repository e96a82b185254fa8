#pragma once
// Shows the mode screen's background each time the screen is activated.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class ModeScreenBackground : public Behaviour {
 public:
  ObjectRef mode_bg;

  void onEnable() override;

  static void bind(TypeBuilder<ModeScreenBackground>& t);
};

}  // namespace hh
