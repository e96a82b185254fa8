#pragma once
// Shows `EveryThing` each time its own object is activated. Also placed as "onenablelevels",
// which names it `mode_bg` (the mode screen's background).

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class ShowOnActivation : public Behaviour {
 public:
  ObjectRef EveryThing;

  void onEnable() override;

  static void bind(TypeBuilder<ShowOnActivation>& t);
};

}  // namespace hh
