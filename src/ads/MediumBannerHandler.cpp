/*
 * Ties the medium rectangle to the activation of its object, through the ad interface that awake
 * looked up. Showing and hiding both use that stored reference.
 */
#include "ads/MediumBannerHandler.h"

#include "ads/AdsHandler.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "scene/SceneManager.h"

namespace hh {

namespace {
// The scenes whose screens bring back no small banner when a medium rectangle goes.
bool keepsSmallBannerDown(int buildIndex) {
  // Both ends count: index 2 and index 5 keep the small banner down, while 1 and 6 bring it back.
  return buildIndex >= 2 && buildIndex <= 5;
}
}  // namespace

void MediumBannerHandler::awake() {
  mediationHandler = AdsHandler::findMediationHandler(engine());
}

void MediumBannerHandler::onEnable() {
  with(*this, &MediumBannerHandler::mediationHandler,
       [](MediationHandler& m) { m.ShowMediumBanner(AdPosition::BottomLeft); });
}

void MediumBannerHandler::onDisable() {
  MediationHandler* m = mediationHandler.get();
  if (!m) return logMissing(boundFieldName(*this, &mediationHandler));
  // Hiding comes before the scene check, so the rectangle goes in every scene and only the small
  // banner's return depends on the index.
  m->HideMediumBannerEvent();
  if (keepsSmallBannerDown(engine().scenes().activeSceneIndex())) return;
  Log::debug("Hiding medium banner and showing small banner");
  m->ShowSmallBanner(AdPosition::Top);
}

void MediumBannerHandler::bind(TypeBuilder<MediumBannerHandler>& t) {
  t.field("mediationHandler", &MediumBannerHandler::mediationHandler);
}

}  // namespace hh
