#pragma once
// Keeps a screen's ad icon hidden: each activation switches `_adicon` off.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class hideAdicon : public Behaviour {
 public:
  ObjectRef _adicon;  // the ad icon

  void onEnable() override;

  static void bind(TypeBuilder<hideAdicon>& t);
};

}  // namespace hh
