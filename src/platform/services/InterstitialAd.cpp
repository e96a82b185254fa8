/*
 * Passes an interstitial load to the shared full-screen request, which is told the ad type and
 * format.
 */
#include "services/InterstitialAd.h"

#include "services/AdNetwork.h"

namespace hh {

void InterstitialAd::load(const std::string& adUnit, const AdRequest& request, LoadCallback done) {
  AdNetwork::requestFullScreen<InterstitialAd>(AdFormat::Interstitial, adUnit, request,
                                               std::move(done));
}

}  // namespace hh
