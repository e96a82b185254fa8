#pragma once
// Puts the medium rectangle up at the bottom-left while its screen is active. Leaving the
// screen hides it and, outside the scenes with build index 2 to 5, brings the small banner back
// at the top.

#include "ads/MediationHandler.h"
#include "core/Handle.h"

namespace hh {

class MediumBannerHandler : public Behaviour {
 public:
  Ref<MediationHandler> mediationHandler;  // the first one among the loaded objects

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  static void bind(TypeBuilder<MediumBannerHandler>& t);
};

}  // namespace hh
