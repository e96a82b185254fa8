#pragma once
// The advertising SDK stand-in: initialization with an adapter status map, banner views,
// interstitial, rewarded and app-open ads, the mediation network's consent flag, and the
// hand-over of work to the main thread. What it answers is set per format (AdPlan) from the
// settings file ("ads.network") and from the driver's `ads` command.
//
// Threads and time. Like a real SDK, the network answers on its own callback thread: load
// results, display events, the reward and the initialization completion all run there, never
// on the main thread. Yet runs are deterministic: answers fall due on the engine's unscaled
// clock (latency seconds after the request), and at the start of every frame (beginFrame,
// before the main-thread dispatcher) the answers due are handed to the callback thread in a
// fixed order (due time, then request order) and the frame waits until they have run. An
// answer never arrives in the frame in which it was requested; a plan of "never" never
// answers. Requests made while offline fail with a network error.
//
// Full-screen ads: show() puts the ad on screen; at the next frame it opens (opened,
// impression, paid). The player then acts on it (act): close, earn the reward (rewarded ads),
// fail to open (only before it has opened) or click. Each action's event follows at the next
// frame. One full-screen ad is on screen at a time.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Engine.h"
#include "core/Log.h"
#include "scene/Settings.h"
#include "services/AdTypes.h"
#include "services/SdkWorker.h"

namespace hh {

class BannerView;
class FullScreenAd;

class AdNetwork : public FrameService {
 public:
  // Adapter class names in the status map: the network's own core entry first, then the one
  // mediation network this build includes (recognised by kMediationKeyword).
  static constexpr const char* kCoreAdapter = "com.herdhaul.ads.CoreAdapter";
  static constexpr const char* kMediationAdapter = "com.herdhaul.ads.mediation.MeadowAdapter";
  static constexpr const char* kMediationKeyword = "Meadow";

  // Registers with the engine's frame and becomes current(). Reads the "ads.network" section
  // of `settings` (see configure); throws DataError when it is malformed.
  explicit AdNetwork(Engine& engine, const Settings& settings = Settings());
  ~AdNetwork() override;
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // The network game code talks to, or nullptr before the app made one. Any thread.
  static AdNetwork* current();

  // --- configuration (main thread) ---
  // Keys: a format name ("banner", "mrec", "interstitial", "rewarded", "appopen") with
  // {"result", "latency", "refresh" (banners)}, "init" with {"result": "fill" | "nofill" |
  // "never", "latency"}, "reward" with {"amount", "type", "seconds"}; "consent" belongs to the
  // consent service and is skipped. Missing members keep their values. Everything is checked
  // first: a bad value throws std::invalid_argument and changes nothing. A plan applies to
  // requests made after it is set; a banner's refresh is requested when its last answer arrives.
  void configure(const nlohmann::json& section);
  AdPlan plan(AdFormat format) const;
  AdPlan initPlan() const;

  // --- the SDK, for game code (any thread) ---
  // Starts the network; `done` runs on the callback thread with the adapter status map. Each
  // call answers once ("fill": every adapter ready; "nofill": the core entry not ready).
  void initialize(std::function<void(const AdapterStatusMap&)> done);
  // True once an initialization answered with the core entry ready.
  bool initialized() const;
  // The mediation network's user-consent flag, as its adapter was last told; unset until then.
  void setMediationConsent(bool granted);
  std::optional<bool> mediationConsent() const;
  // Runs `action` on the main thread at the next frame's dispatch step.
  void runOnMainThread(std::function<void()> action);
  // The thread every callback runs on.
  std::thread::id callbackThreadId() const { return worker_.threadId(); }

  // --- the player and the front-ends (main thread) ---
  // Acts on the full-screen ad on screen; returns why that is not possible, or "".
  std::string act(AdUserAction action);
  AdScreen screen() const;
  // Requests of a "never" plan, which will never be answered.
  int unansweredRequests() const;

  void beginFrame() override;

 private:
  friend class BannerView;
  friend class FullScreenAd;
  friend class InterstitialAd;
  friend class RewardedAd;
  friend class AppOpenAd;

  using MakeAd = std::function<std::shared_ptr<FullScreenAd>(std::string responseInfo)>;
  using LoadDone = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;
  struct Pending {
    double due = 0;
    std::uint64_t order = 0;
    std::uint64_t showId = 0;         // the show it belongs to, 0 for none
    bool opens = false;               // the opening of that show
    std::function<void()> atCollect;  // main thread, under the lock, when it falls due
    std::function<void()> task;       // callback thread
  };
  struct OnScreen {
    std::shared_ptr<FullScreenAd> ad;
    std::uint64_t showId = 0;
    bool opened = false;
    double openedAt = 0;
    bool rewardEarned = false;
    std::function<void(const AdReward&)> reward;
  };

  // Load requests of the ad types; typed wrappers around request().
  template <class Ad>
  static void requestFullScreen(
      AdFormat format, const std::string& adUnit, const AdRequest&,
      std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done);
  void request(AdFormat format, const std::string& adUnit, MakeAd make, LoadDone done);
  std::shared_ptr<BannerView> createBannerView(const std::string& adUnit, AdSize size,
                                               AdPosition position);
  void requestBanner(std::shared_ptr<BannerView> view);
  std::string bannerResponseInfo(const BannerView& view) const;
  void show(std::shared_ptr<FullScreenAd> ad, std::function<void(const AdReward&)> reward);
  void forget(const FullScreenAd& ad);

  // The lock is held by the callers of these.
  void schedule(Pending p);
  std::optional<AdResult> answerFor(const AdPlan& plan) const;
  std::string nextResponseInfo(const std::string& adUnit);
  void scheduleBannerAnswer(const std::shared_ptr<BannerView>& view, AdResult result, double due,
                            bool refresh);
  void scheduleFailedToOpen(const std::shared_ptr<FullScreenAd>& ad, AdError error);
  void scheduleEvent(const std::shared_ptr<FullScreenAd>& ad, std::function<void(FullScreenAd&)> f);

  Engine& engine_;
  mutable std::mutex mutex_;
  std::array<AdPlan, 5> plans_{};
  AdPlan initPlan_{};
  AdReward reward_{10, "coins"};
  double rewardSeconds_ = 5;
  bool initialized_ = false;
  std::optional<bool> mediationConsent_;
  double now_ = 0;  // unscaled time of the frame being run
  std::uint64_t nextOrder_ = 0;
  std::uint64_t nextAnswer_ = 0;
  std::uint64_t nextShow_ = 0;
  int unanswered_ = 0;
  std::vector<Pending> pending_;
  std::vector<std::weak_ptr<BannerView>> views_;
  std::optional<OnScreen> onScreen_;
  SdkWorker worker_;  // last: its thread stops before the state above goes
};

template <class Ad>
void AdNetwork::requestFullScreen(
    AdFormat format, const std::string& adUnit, const AdRequest&,
    std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done) {
  AdNetwork* network = current();
  if (!network) {
    Log::error("ads: no ad network, so the " + std::string(adFormatName(format)) +
               " request for '" + adUnit + "' goes nowhere");
    return;
  }
  network->request(
      format, adUnit,
      [format, adUnit](std::string info) -> std::shared_ptr<FullScreenAd> {
        return std::make_shared<Ad>(format, adUnit, std::move(info));
      },
      [done = std::move(done)](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        if (done) done(std::static_pointer_cast<Ad>(std::move(ad)), std::move(error));
      });
}

}  // namespace hh
