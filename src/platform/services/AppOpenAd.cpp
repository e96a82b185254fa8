/*
 * Passes an app-open load to the shared full-screen request, fixing the ad type and format.
 */
#include "services/AppOpenAd.h"

#include "services/AdNetwork.h"

namespace hh {

void AppOpenAd::load(const std::string& adUnit, const AdRequest& request, LoadCallback done) {
  AdNetwork::requestFullScreen<AppOpenAd>(AdFormat::AppOpen, adUnit, request, std::move(done));
}

}  // namespace hh
