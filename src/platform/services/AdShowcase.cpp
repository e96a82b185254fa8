/*
 * Loads and shows ads of each format through the network and keeps a tally of the answers. A load
 * creates or requests an ad and attaches callbacks, which may run on the network's thread, so they
 * change no field themselves but pass a small function to later(). That function runs on the main
 * thread and updates the counters, the last text and the slot that a Show operation reads.
 */
#include "services/AdShowcase.h"

#include "core/TypeBuilder.h"
#include "services/AdNetwork.h"
#include "services/AppOpenAd.h"
#include "services/BannerView.h"
#include "services/InterstitialAd.h"
#include "services/RewardedAd.h"

namespace hh {

// Looks the handle up only once the action runs, so a showcase destroyed in between is skipped.
// Without a network the update is dropped.
void AdShowcase::later(Self self, std::function<void(AdShowcase&)> f) {
  AdNetwork* network = AdNetwork::current();
  if (!network) return;
  network->runOnMainThread([self, f = std::move(f)] {
    if (AdShowcase* s = self.get()) f(*s);
  });
}

// The view is created and given its callbacks on the first call; later calls reuse it and only
// load again. With the default prefix, medium gives the unit "showcase/mrec" at the bottom left.
void AdShowcase::bannerInto(std::shared_ptr<BannerView>& view, bool medium) {
  if (!view) {
    view = BannerView::create(unitPrefix + (medium ? "/mrec" : "/banner"),
                              medium ? AdSize::MediumRectangle : AdSize::AdaptiveFullWidth,
                              medium ? AdPosition::BottomLeft : AdPosition::Top);
    // The slot stays empty here, so the next call tries to create the view again.
    if (!view) return;
    std::string name = medium ? "mrec" : "banner";
    view->onLoaded = [self = Self(this), name] {
      later(self, [name](AdShowcase& s) {
        ++s.loaded;
        s.last = name + " loaded";
      });
    };
    view->onFailedToLoad = [self = Self(this), name](const std::optional<AdError>&) {
      later(self, [name](AdShowcase& s) {
        ++s.failed;
        s.last = name + " failed";
      });
    };
  }
  view->loadAd(AdRequest{});
}

void AdShowcase::bindEvents(Self self, FullScreenAd& ad, const std::string& format) {
  ad.onOpened = [self] { later(self, [](AdShowcase& s) { ++s.opened; }); };
  ad.onClosed = [self] { later(self, [](AdShowcase& s) { ++s.closed; }); };
  ad.onFailedToOpen = [self, format](const AdError&) {
    later(self, [format](AdShowcase& s) { s.last = format + " failed to open"; });
  };
}

// Requests an ad and stores it in the member that slot points to. A failed load leaves an ad from
// an earlier load in place.
template <class Ad>
void AdShowcase::loadInto(std::shared_ptr<Ad> AdShowcase::*slot, const char* format) {
  std::string name = format;
  Ad::load(unitPrefix + "/" + name, AdRequest{},
           [self = Self(this), name, slot](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
             // Bound before the ad reaches its slot, so no Show operation can open it without its
             // callbacks.
             if (ad) bindEvents(self, *ad, name);
             later(self, [name, slot, ad, error](AdShowcase& s) {
               if (ad) s.*slot = ad;
               // An answer with neither ad nor error counts as failed, and last then reads, for
               // example, "rewarded answered with nothing".
               ++(ad ? s.loaded : s.failed);
               s.last = name + (ad ? " loaded" : error ? " failed" : " answered with nothing");
             });
           });
}

void AdShowcase::LoadBanner() {
  bannerInto(banner_, false);
}
void AdShowcase::LoadMRec() {
  bannerInto(mrec_, true);
}
void AdShowcase::LoadInterstitial() {
  loadInto(&AdShowcase::interstitial_, "interstitial");
}
void AdShowcase::LoadRewarded() {
  loadInto(&AdShowcase::rewarded_, "rewarded");
}
void AdShowcase::LoadAppOpen() {
  loadInto(&AdShowcase::appOpen_, "appopen");
}

void AdShowcase::ShowInterstitial() {
  if (interstitial_) interstitial_->show();
}

void AdShowcase::ShowRewarded() {
  if (!rewarded_) return;
  // The reward callback goes with the show, not the load, so bindEvents leaves it out.
  rewarded_->show(
      [self = Self(this)](const AdReward&) { later(self, [](AdShowcase& s) { ++s.rewards; }); });
}

void AdShowcase::ShowAppOpen() {
  if (appOpen_) appOpen_->show();
}

void AdShowcase::HideBanners() {
  if (banner_) banner_->hide();
  if (mrec_) mrec_->hide();
}

// The ad slots are not registered, only the counters, texts and operations.
void AdShowcase::bind(TypeBuilder<AdShowcase>& t) {
  t.field("unitPrefix", &AdShowcase::unitPrefix);
  t.field("loaded", &AdShowcase::loaded);
  t.field("failed", &AdShowcase::failed);
  t.field("opened", &AdShowcase::opened);
  t.field("closed", &AdShowcase::closed);
  t.field("rewards", &AdShowcase::rewards);
  t.field("last", &AdShowcase::last);
  t.op("LoadBanner", &AdShowcase::LoadBanner);
  t.op("LoadMRec", &AdShowcase::LoadMRec);
  t.op("LoadInterstitial", &AdShowcase::LoadInterstitial);
  t.op("LoadRewarded", &AdShowcase::LoadRewarded);
  t.op("LoadAppOpen", &AdShowcase::LoadAppOpen);
  t.op("ShowInterstitial", &AdShowcase::ShowInterstitial);
  t.op("ShowRewarded", &AdShowcase::ShowRewarded);
  t.op("ShowAppOpen", &AdShowcase::ShowAppOpen);
  t.op("HideBanners", &AdShowcase::HideBanners);
}

}  // namespace hh
