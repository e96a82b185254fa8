/*
 * Gives full-screen ads their shared route to the current ad network for showing and destroying.
 */
#include "services/FullScreenAd.h"

#include "core/Log.h"
#include "services/AdNetwork.h"

namespace hh {

FullScreenAd::FullScreenAd(AdFormat format, std::string adUnit, std::string responseInfo)
    : format_(format), adUnit_(std::move(adUnit)), responseInfo_(std::move(responseInfo)) {}

std::shared_ptr<FullScreenAd> FullScreenAd::self() const {
  return weakSelf_.lock();
}

void FullScreenAd::destroy() {
  // The exchange returns the earlier value, so only the first call reaches forget(), even when
  // several threads call at once. The flag is already set by then.
  if (destroyed_.exchange(true)) return;
  if (AdNetwork* network = AdNetwork::current()) network->forget(*this);
}

void FullScreenAd::showWith(std::function<void(const AdReward&)> reward) {
  AdNetwork* network = AdNetwork::current();
  // Empty unless a shared_ptr still owns the ad.
  std::shared_ptr<FullScreenAd> me = self();
  if (!network || !me) {
    Log::error(std::string("ads: a ") + std::string(adFormatName(format_)) +
               " ad cannot be shown without the ad network that made it");
    return;
  }
  network->show(std::move(me), std::move(reward));
}

}  // namespace hh
