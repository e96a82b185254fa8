/*
 * Finds the ad interface once, in awake, and keeps it in a reference that showAD later calls
 * through.
 */
#include "ads/AdsHandler.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"

namespace hh {

MediationHandler* AdsHandler::findMediationHandler(const Engine& engine) {
  MediationHandler* found = nullptr;
  // The walk goes on after a match, so the check on found keeps the first one; without it a later
  // object would overwrite the result.
  engine.forEachObject([&found](GameObject& o) {
    if (!found) found = o.getComponent<MediationHandler>();
  });
  return found;
}

void AdsHandler::awake() {
  mediationHandler = findMediationHandler(engine());
}

void AdsHandler::showAD() {
  with(*this, &AdsHandler::mediationHandler, [](MediationHandler& m) { m.ShowInterstitial(); });
}

void AdsHandler::bind(TypeBuilder<AdsHandler>& t) {
  t.field("mediationHandler", &AdsHandler::mediationHandler);
  t.op("showAD", &AdsHandler::showAD);
}

}  // namespace hh
