#pragma once
// An interstitial control for screens: showAD asks the ad interface found when the object was
// created to show its interstitial.

#include "ads/MediationHandler.h"
#include "core/Handle.h"

namespace hh {

class AdsHandler : public Behaviour {
 public:
  Ref<MediationHandler> mediationHandler;  // the first one among the loaded objects

  void awake() override;

  void showAD();

  // The first MediationHandler among the loaded scenes' objects (kept ones too), or nullptr.
  static MediationHandler* findMediationHandler(const Engine& engine);

  static void bind(TypeBuilder<AdsHandler>& t);
};

}  // namespace hh
