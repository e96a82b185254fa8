#pragma once
// Shared by the ad tests: an engine with the ad network, a log of callbacks that remembers the
// thread each ran on, and loads of every format through one helper.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include "TestClock.h"

#include "core/Log.h"
#include "core/Preferences.h"
#include "services/AdNetwork.h"
#include "services/AppOpenAd.h"
#include "services/BannerView.h"
#include "services/InterstitialAd.h"
#include "services/RewardedAd.h"

namespace hh::test {

// Callbacks append here from the SDK threads; the test reads between frames.
class CallbackLog {
 public:
  void add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    threads_.push_back(std::this_thread::get_id());
  }
  // A line from the test itself, on the main thread; its thread is not recorded.
  void note(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }
  // Threads of every callback so far.
  std::vector<std::thread::id> threads() {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<std::thread::id> threads_;
};

inline std::string describe(const void* ad, const std::optional<AdError>& error) {
  if (ad) return "ad";
  return error ? "error " + std::to_string(error->code) : "neither";
}

class AdNetworkFixture : public testing::Test {
 protected:
  AdNetworkFixture() : engine(makeMemoryPreferences()), network(engine) { Log::drain(); }

  void frames(int n) { test::runFrames(engine, n); }
  void configure(const char* text) { network.configure(nlohmann::json::parse(text)); }

  // Loads one ad of a full-screen format; the ad lands in `held` when it fills.
  template <class Ad>
  void load(std::shared_ptr<Ad>& held, const std::string& unit = "unit") {
    Ad::load(unit, AdRequest{}, [this, &held](std::shared_ptr<Ad> ad, std::optional<AdError> e) {
      log.add(describe(ad.get(), e));
      if (ad) held = ad;
    });
  }
  void loadFormat(AdFormat format) {
    switch (format) {
      case AdFormat::Interstitial:
        return load(interstitial);
      case AdFormat::Rewarded:
        return load(rewarded);
      case AdFormat::AppOpen:
        return load(appOpen);
      case AdFormat::Banner:
        return loadBanner(banner, AdSize::AdaptiveFullWidth, AdPosition::Top);
      case AdFormat::MediumRectangle:
        return loadBanner(mrec, AdSize::MediumRectangle, AdPosition::BottomLeft);
    }
  }
  void loadBanner(std::shared_ptr<BannerView>& view, AdSize size, AdPosition position) {
    if (!view) {
      view = BannerView::create("unit", size, position);
      view->onLoaded = [this] { log.add("loaded"); };
      view->onFailedToLoad = [this](const std::optional<AdError>& e) {
        log.add(e ? "failed " + std::to_string(e->code) : "failed without error");
      };
    }
    view->loadAd(AdRequest{});
  }
  // Binds every display event of `ad` to the log.
  void record(FullScreenAd& ad) {
    ad.onOpened = [this] { log.add("opened"); };
    ad.onImpression = [this] { log.add("impression"); };
    ad.onPaid = [this](const AdValue& v) {
      log.add("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
    };
    ad.onClicked = [this] { log.add("clicked"); };
    ad.onClosed = [this] { log.add("closed"); };
    ad.onFailedToOpen = [this](const AdError& e) { log.add("failed to open " + e.toString()); };
  }

  Engine engine;
  AdNetwork network;
  CallbackLog log;
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<RewardedAd> rewarded;
  std::shared_ptr<AppOpenAd> appOpen;
  std::shared_ptr<BannerView> banner;
  std::shared_ptr<BannerView> mrec;
};

}  // namespace hh::test
