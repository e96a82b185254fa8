/*
 * Connects a banner view to the current ad network, which does the creating, requesting and
 * describing. The network is looked up on each call, so a view can outlive it and then gets an
 * error line or empty text.
 */
#include "services/BannerView.h"

#include "core/Log.h"
#include "services/AdNetwork.h"

namespace hh {

std::shared_ptr<BannerView> BannerView::create(const std::string& adUnit, AdSize size,
                                               AdPosition position) {
  AdNetwork* network = AdNetwork::current();
  if (!network) {
    Log::error("ads: no ad network, so no banner view for '" + adUnit + "'");
    return nullptr;
  }
  return network->createBannerView(adUnit, size, position);
}

BannerView::BannerView(std::string adUnit, AdSize size, AdPosition position)
    : adUnit_(std::move(adUnit)), size_(size), position_(position) {}

AdFormat BannerView::format() const {
  return size_ == AdSize::MediumRectangle ? AdFormat::MediumRectangle : AdFormat::Banner;
}

void BannerView::loadAd(const AdRequest&) {
  // The request takes shared ownership of the view, so loading works only on a view whose
  // weakSelf_ is set and still owned by a shared_ptr.
  std::shared_ptr<BannerView> me = weakSelf_.lock();
  AdNetwork* network = AdNetwork::current();
  if (!me || !network) {
    Log::error("ads: banner view '" + adUnit_ + "' has no ad network to load from");
    return;
  }
  network->requestBanner(std::move(me));
}

std::string BannerView::responseInfo() const {
  AdNetwork* network = AdNetwork::current();
  return network ? network->bannerResponseInfo(*this) : std::string();
}

}  // namespace hh
