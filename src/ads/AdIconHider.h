#pragma once
// Keeps a screen's ad icon hidden: each activation switches `_adicon` off. Also placed as
// "disableicon", which names it `iconad`.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class AdIconHider : public Behaviour {
 public:
  ObjectRef _adicon;  // the ad icon

  void onEnable() override;

  static void bind(TypeBuilder<AdIconHider>& t);
};

}  // namespace hh
