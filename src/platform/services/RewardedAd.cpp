/*
 * Forwards a rewarded load to the ad network's shared full-screen request, fixing type and format.
 */
#include "services/RewardedAd.h"

#include "services/AdNetwork.h"

namespace hh {

void RewardedAd::load(const std::string& adUnit, const AdRequest& request, LoadCallback done) {
  AdNetwork::requestFullScreen<RewardedAd>(AdFormat::Rewarded, adUnit, request, std::move(done));
}

}  // namespace hh
