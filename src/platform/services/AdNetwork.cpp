/*
 * Simulates an ad network: a request fixes its outcome from the configured plan and queues it as a
 * Pending with a due time. beginFrame() sets the clock now_, collects the entries that are due and
 * hands their tasks, which call the game's callbacks, to worker_. An entry's atCollect part
 * changes shared state under mutex_ as it is collected; its task runs afterwards without that
 * lock. mutex_ guards the plans, the queue, the list of views and the ad on screen, and
 * schedule(), answerFor() and the other scheduling helpers expect the caller to hold it.
 */
#include "services/AdNetwork.h"

// [SECTION] Configuration
// [SECTION] Initialization and mediation consent
// [SECTION] Requests and answers
// [SECTION] Full-screen ads on screen
// [SECTION] The frame

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "scene/JsonText.h"
#include "services/BannerView.h"
#include "services/FullScreenAd.h"
#include "services/ServiceSettings.h"

namespace hh {
namespace {

// The network built last, or null; atomic because current() reads it without a lock.
std::atomic<AdNetwork*> g_network = nullptr;

constexpr double kMaxSeconds = 86400;

// Paid values the network reports per impression, in micros of kCurrency.
constexpr const char* kCurrency = "USD";
std::int64_t paidMicros(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return 4200;
    case AdFormat::Rewarded:
      return 9500;
    case AdFormat::AppOpen:
      return 2100;
    default:
      return 300;
  }
}

const AdError kNoFill{3, "No fill."};
const AdError kInternal{0, "Internal error."};
const AdError kOffline{2, "Network error: the device is offline."};
const AdError kShownBefore{1, "The ad has already been shown."};
const AdError kScreenBusy{1, "Another full-screen ad is already on screen."};
const AdError kFailedToShow{4, "The ad failed to show."};

[[noreturn]] void bad(const std::string& where, const std::string& what) {
  throw std::invalid_argument(where + ": " + what);
}

double seconds(const nlohmann::json& v, const std::string& where) {
  // Writing `!(x >= 0)` instead of `x < 0` also refuses NaN.
  if (!v.is_number() || !(v.get<double>() >= 0) || v.get<double>() > kMaxSeconds) {
    bad(where, "must be a number of seconds from 0 to 86400");
  }
  return v.get<double>();
}

void requireObject(const nlohmann::json& v, const std::string& where) {
  if (!v.is_object()) bad(where, "must be an object");
}

// `plan` comes in with the present values and goes back changed, so members not named keep theirs:
// {"latency": 2} leaves the result alone. It is a copy, so a throw changes nothing for the caller.
// "refresh" is accepted for banner formats only.
AdPlan parsePlan(const nlohmann::json& v, AdPlan plan, const std::string& key, bool isInit,
                 bool isBanner) {
  requireObject(v, key);
  for (const auto& [member, value] : v.items()) {
    std::string where = key + "." + member;
    if (member == "result") {
      std::optional<AdResult> r =
          value.is_string() ? adResultNamed(value.get<std::string>()) : std::nullopt;
      bool allowed =
          r && (!isInit || *r == AdResult::Fill || *r == AdResult::NoFill || *r == AdResult::Never);
      if (!allowed) {
        bad(where, isInit ? "must be \"fill\", \"nofill\" or \"never\""
                          : "must be \"fill\", \"nofill\", \"error\", \"null\" or \"never\"");
      }
      plan.result = *r;
    } else if (member == "latency") {
      plan.latency = seconds(value, where);
    } else if (member == "refresh" && isBanner) {
      plan.refresh = seconds(value, where);
    } else {
      bad(where, "is not a setting of the simulated ad network");
    }
  }
  return plan;
}

}  // namespace

// [SECTION] Configuration

AdNetwork::AdNetwork(Engine& engine, const Settings& settings)
    : engine_(engine), worker_("ad network") {
  applySettingsSection(settings.at("ads.network"), "settings: ads.network.",
                       [this](const nlohmann::json& section) { configure(section); });
  engine_.addFrameService(this);
  g_network = this;
}

AdNetwork::~AdNetwork() {
  engine_.removeFrameService(this);
  AdNetwork* self = this;
  // Clears the pointer only if it still names this network; a later one stays current. The call
  // writes to its first argument on failure, hence the local.
  g_network.compare_exchange_strong(self, nullptr);
}

AdNetwork* AdNetwork::current() {
  return g_network;
}

// Works on copies and stores them together at the end, so a section that throws halfway leaves the
// network as it was. The lock is not held while parsing; of two calls at once, the one that stores
// last wins.
void AdNetwork::configure(const nlohmann::json& section) {
  requireObject(section, "configure");
  std::array<AdPlan, 5> plans;
  AdPlan init;
  AdReward reward;
  double rewardSeconds;
  {
    std::lock_guard lock(mutex_);
    plans = plans_;
    init = initPlan_;
    reward = reward_;
    rewardSeconds = rewardSeconds_;
  }
  for (const auto& [key, value] : section.items()) {
    if (key == "consent") continue;
    if (key == "init") {
      init = parsePlan(value, init, key, true, false);
    } else if (key == "reward") {
      requireObject(value, key);
      for (const auto& [member, v] : value.items()) {
        if (member == "amount" && v.is_number()) {
          reward.amount = v.get<double>();
        } else if (member == "type" && v.is_string()) {
          reward.type = v.get<std::string>();
        } else if (member == "seconds") {
          rewardSeconds = seconds(v, "reward.seconds");
        } else {
          bad("reward." + member, "must be \"amount\" (number), \"type\" (text) or \"seconds\"");
        }
      }
    } else if (std::optional<AdFormat> f = adFormatNamed(key)) {
      bool banner = *f == AdFormat::Banner || *f == AdFormat::MediumRectangle;
      plans[static_cast<int>(*f)] =
          parsePlan(value, plans[static_cast<int>(*f)], key, false, banner);
    } else {
      bad(key,
          "is not an ad format (banner, mrec, interstitial, rewarded, appopen), init, "
          "consent or reward");
    }
  }
  std::lock_guard lock(mutex_);
  plans_ = plans;
  initPlan_ = init;
  reward_ = reward;
  rewardSeconds_ = rewardSeconds;
}

AdPlan AdNetwork::plan(AdFormat format) const {
  std::lock_guard lock(mutex_);
  return plans_[static_cast<int>(format)];
}

AdPlan AdNetwork::initPlan() const {
  std::lock_guard lock(mutex_);
  return initPlan_;
}

int AdNetwork::unansweredRequests() const {
  std::lock_guard lock(mutex_);
  return unanswered_;
}

// [SECTION] Initialization and mediation consent

void AdNetwork::initialize(std::function<void(const AdapterStatusMap&)> done) {
  std::lock_guard lock(mutex_);
  // Here `done` is dropped without a call; only the count remembers it.
  if (initPlan_.result == AdResult::Never) {
    ++unanswered_;
    return;
  }
  // With any other result than Fill `done` is still called: the core adapter reports a timeout and
  // the mediation adapter is ready.
  bool coreReady = initPlan_.result == AdResult::Fill;
  double latency = initPlan_.latency;
  AdapterStatusMap map{
      {kCoreAdapter, {coreReady, coreReady ? "Ready." : "Timeout", latency}},
      {kMediationAdapter, {true, "Ready.", latency}},
  };
  Pending p;
  p.due = now_ + latency;
  // Once true it stays true, even if a later initialization fails; it is set at collection, so
  // initialized() already holds when `done` runs.
  p.atCollect = [this, coreReady] { initialized_ = initialized_ || coreReady; };
  p.task = [done = std::move(done), map = std::move(map)] {
    if (done) done(map);
  };
  schedule(std::move(p));
}

bool AdNetwork::initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void AdNetwork::setMediationConsent(bool granted) {
  std::lock_guard lock(mutex_);
  mediationConsent_ = granted;
}

std::optional<bool> AdNetwork::mediationConsent() const {
  std::lock_guard lock(mutex_);
  return mediationConsent_;
}

void AdNetwork::runOnMainThread(std::function<void()> action) {
  engine_.dispatcher().post(std::move(action));
}

// [SECTION] Requests and answers

void AdNetwork::schedule(Pending p) {
  p.order = ++nextOrder_;
  pending_.push_back(std::move(p));
}

std::optional<AdResult> AdNetwork::answerFor(const AdPlan& plan) const {
  // Comes before the plan, so an offline request is answered with an error even where the plan
  // says never.
  if (!engine_.app().online()) return AdResult::Error;  // answered as kOffline
  if (plan.result == AdResult::Never) return std::nullopt;
  return plan.result;
}

std::string AdNetwork::nextResponseInfo(const std::string& adUnit) {
  return "response " + std::to_string(++nextAnswer_) + " from " + kCoreAdapter + " for " + adUnit;
}

void AdNetwork::request(AdFormat format, const std::string& adUnit, MakeAd make, LoadDone done) {
  std::lock_guard lock(mutex_);
  // The outcome is settled now and only delivered later; a configure() or a lost connection in
  // between does not change it.
  const AdPlan& plan = plans_[static_cast<int>(format)];
  std::optional<AdResult> result = answerFor(plan);
  if (!result) {
    ++unanswered_;
    return;
  }
  std::optional<AdError> error;
  // answerFor() gives Error both offline and for a planned error; this second look tells them
  // apart.
  if (!engine_.app().online()) {
    error = kOffline;
  } else if (*result == AdResult::NoFill) {
    error = kNoFill;
  } else if (*result == AdResult::Error) {
    error = kInternal;
  }
  // A result that is neither fill, no fill nor error leaves both `ad` and `error` empty, and
  // `done` is called with neither.
  std::shared_ptr<FullScreenAd> ad;
  if (*result == AdResult::Fill && !error) {
    ad = make(nextResponseInfo(adUnit));
    ad->weakSelf_ = ad;
  }
  Pending p;
  p.due = now_ + plan.latency;
  p.task = [done = std::move(done), ad = std::move(ad), error] { done(ad, error); };
  schedule(std::move(p));
}

std::shared_ptr<BannerView> AdNetwork::createBannerView(const std::string& adUnit, AdSize size,
                                                        AdPosition position) {
  auto view = std::make_shared<BannerView>(adUnit, size, position);
  view->weakSelf_ = view;
  std::lock_guard lock(mutex_);
  // The network holds views weakly and the caller owns them; dead entries are swept here so that
  // the list does not grow without end.
  std::erase_if(views_, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
  views_.push_back(view);
  return view;
}

void AdNetwork::requestBanner(std::shared_ptr<BannerView> view) {
  std::lock_guard lock(mutex_);
  const AdPlan& plan = plans_[static_cast<int>(view->format())];
  std::optional<AdResult> result = answerFor(plan);
  if (!result) {
    ++unanswered_;
    return;
  }
  scheduleBannerAnswer(view, *result, now_ + plan.latency, false);
}

std::string AdNetwork::bannerResponseInfo(const BannerView& view) const {
  std::lock_guard lock(mutex_);
  return view.responseInfo_;
}

void AdNetwork::scheduleBannerAnswer(const std::shared_ptr<BannerView>& view, AdResult result,
                                     double due, bool refresh) {
  std::optional<AdError> error;
  if (!engine_.app().online()) {
    error = kOffline;
  } else if (result == AdResult::NoFill) {
    error = kNoFill;
  } else if (result == AdResult::Error) {
    error = kInternal;
  }
  bool fills = result == AdResult::Fill && !error;
  std::string info = fills ? nextResponseInfo(view->adUnit_) : std::string();
  Pending p;
  p.due = due;
  // The view's state changes when the answer falls due, so the screen shows the new ad from
  // the frame its loaded event arrives in; a view that has an ad refreshes itself.
  p.atCollect = [this, view, fills, info, refresh] {
    if (refresh) view->refreshQueued_ = false;
    if (view->destroyed_) return;
    if (fills) {
      view->hasAd_ = true;
      view->responseInfo_ = info;
    }
    const AdPlan& next = plans_[static_cast<int>(view->format())];
    // refreshQueued_ allows one refresh at a time, so loading a view again does not start a second
    // chain. A failed answer leaves hasAd_ as it was: the old ad stays and goes on refreshing,
    // while a view that never had one does not.
    if (!view->hasAd_ || next.refresh <= 0 || view->refreshQueued_) return;
    if (std::optional<AdResult> r = answerFor(next)) {
      view->refreshQueued_ = true;
      // With latency 1 and refresh 30, a request at 10 is collected at 11 if a frame falls there,
      // and this queues the next answer for 41, which queues another in turn. It adds to pending_
      // during collection, which collectDueTasks() has to allow for.
      scheduleBannerAnswer(view, *r, now_ + next.refresh, true);
    }
  };
  p.task = [view, fills, error] {
    // Asked again, because the view may be destroyed between collection and this call.
    if (view->destroyed_) return;
    if (fills) {
      if (view->onLoaded) view->onLoaded();
    } else if (view->onFailedToLoad) {
      view->onFailedToLoad(error);
    }
  };
  schedule(std::move(p));
}

// [SECTION] Full-screen ads on screen

void AdNetwork::scheduleEvent(const std::shared_ptr<FullScreenAd>& ad,
                              std::function<void(FullScreenAd&)> f) {
  Pending p;
  p.due = now_;
  p.task = [ad, f = std::move(f)] {
    if (!ad->destroyed()) f(*ad);
  };
  schedule(std::move(p));
}

void AdNetwork::scheduleFailedToOpen(const std::shared_ptr<FullScreenAd>& ad, AdError error) {
  scheduleEvent(ad, [error](FullScreenAd& a) {
    if (a.onFailedToOpen) a.onFailedToOpen(error);
  });
}

void AdNetwork::show(std::shared_ptr<FullScreenAd> ad,
                     std::function<void(const AdReward&)> reward) {
  std::lock_guard lock(mutex_);
  if (ad->destroyed()) return;
  // shown_ is tested first, so showing again the ad already on screen reports kShownBefore, not
  // kScreenBusy.
  if (ad->shown_) return scheduleFailedToOpen(ad, kShownBefore);
  if (onScreen_) return scheduleFailedToOpen(ad, kScreenBusy);
  // Set before the ad opens: one that then fails to open cannot be shown again.
  ad->shown_ = true;
  std::uint64_t showId = ++nextShow_;
  onScreen_ = OnScreen{ad, showId, false, 0, false, std::move(reward)};
  AdValue paid{paidMicros(ad->format()), kCurrency};
  Pending p;
  p.due = now_;
  p.showId = showId;
  p.opens = true;
  p.atCollect = [this, showId] {
    // The ad may have closed or given way to another since; the number tells this showing from a
    // later one.
    if (!onScreen_ || onScreen_->showId != showId) return;
    onScreen_->opened = true;
    onScreen_->openedAt = now_;
  };
  p.task = [ad, paid] {
    // Tested before each callback, as the one before may have destroyed the ad.
    if (!ad->destroyed() && ad->onOpened) ad->onOpened();
    if (!ad->destroyed() && ad->onImpression) ad->onImpression();
    if (!ad->destroyed() && ad->onPaid) ad->onPaid(paid);
  };
  schedule(std::move(p));
}

void AdNetwork::forget(const FullScreenAd& ad) {
  std::lock_guard lock(mutex_);
  if (onScreen_ && onScreen_->ad.get() == &ad) onScreen_.reset();
}

// Queues the event and gives "", or gives the reason for refusing; the callbacks run in a later
// batch, not under this lock.
std::string AdNetwork::act(AdUserAction action) {
  std::lock_guard lock(mutex_);
  if (!onScreen_) return "no full-screen ad is on screen";
  OnScreen& shown = *onScreen_;
  switch (action) {
    case AdUserAction::Close:
      scheduleEvent(shown.ad, [](FullScreenAd& a) {
        if (a.onClosed) a.onClosed();
      });
      // After the event is queued, since `shown` refers into onScreen_. The screen is free from
      // now on, before onClosed runs, so onClosed can show another ad.
      onScreen_.reset();
      return "";
    case AdUserAction::Reward: {
      if (shown.ad->format() != AdFormat::Rewarded) return "the ad on screen is not a rewarded ad";
      if (shown.rewardEarned) return "the reward of the ad on screen has already been earned";
      shown.rewardEarned = true;
      AdReward reward = reward_;
      scheduleEvent(shown.ad, [reward, grant = shown.reward](FullScreenAd&) {
        if (grant) grant(reward);
      });
      return "";
    }
    case AdUserAction::Fail: {
      // Only the time between show() and the collection of its opening is left for a failure.
      if (shown.opened || shown.rewardEarned) {
        return "the ad on screen has already opened; it can be closed, not fail to open";
      }
      std::uint64_t showId = shown.showId;
      // Takes back the queued opening, or onOpened, onImpression and onPaid would still be called.
      std::erase_if(pending_, [showId](const Pending& p) { return p.opens && p.showId == showId; });
      scheduleFailedToOpen(shown.ad, kFailedToShow);
      onScreen_.reset();
      return "";
    }
    case AdUserAction::Click:
      if (!shown.opened) return "the ad on screen has not opened yet";
      scheduleEvent(shown.ad, [](FullScreenAd& a) {
        if (a.onClicked) a.onClicked();
      });
      return "";
  }
  return "unknown action";
}

AdScreen AdNetwork::screen() const {
  std::lock_guard lock(mutex_);
  AdScreen out;
  for (const auto& weak : views_) {
    std::shared_ptr<BannerView> v = weak.lock();
    if (!v || v->destroyed() || !v->visible() || !v->hasAd()) continue;
    out.banners.push_back({v->size(), v->position(), v->adUnit()});
  }
  if (onScreen_) {
    AdScreen::FullScreen f;
    f.format = onScreen_->ad->format();
    f.adUnit = onScreen_->ad->adUnit();
    f.opened = onScreen_->opened;
    f.rewardEarned = onScreen_->rewardEarned;
    if (f.format == AdFormat::Rewarded && !f.rewardEarned) {
      // Before opening the full time is reported; with 5 seconds and an ad open for 2, 3 are left,
      // and max() stops at 0.
      double elapsed = f.opened ? now_ - onScreen_->openedAt : 0;
      f.rewardIn = std::max(0.0, rewardSeconds_ - elapsed);
    }
    out.fullScreen = f;
  }
  return out;
}

// [SECTION] The frame

void AdNetwork::beginFrame() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // One clock reading per frame: due times are compared with it and new ones count from it, so
    // an answer due between two frames waits for the next.
    now_ = engine_.time().unscaledTime;
    collectDueTasks(pending_, now_, batch);
  }
  // Outside the lock, because the tasks call game code that may come back into request() or
  // show(), which take mutex_.
  worker_.runBatch(std::move(batch));
}

}  // namespace hh
