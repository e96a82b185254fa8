#pragma once
// The advertising SDK stand-in's vocabulary: formats, what a request is answered with, banner
// sizes and anchors, errors, paid values, rewards and the adapter status map. Plain values,
// safe to copy between threads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hh {

// The ad formats the network serves; the names are the ones the settings and the driver use.
enum class AdFormat { Banner, MediumRectangle, Interstitial, Rewarded, AppOpen };
inline constexpr AdFormat kAllAdFormats[] = {AdFormat::Banner, AdFormat::MediumRectangle,
                                             AdFormat::Interstitial, AdFormat::Rewarded,
                                             AdFormat::AppOpen};
std::string_view adFormatName(AdFormat format);  // "banner", "mrec", "interstitial", ...
std::optional<AdFormat> adFormatNamed(std::string_view name);

// How the simulated network answers a request.
enum class AdResult {
  Fill,    // an ad
  NoFill,  // a "no fill" error
  Error,   // an internal error
  Null,    // neither ad nor error (a broken answer some networks give)
  Never,   // no answer at all
};
std::string_view adResultName(AdResult result);  // "fill", "nofill", "error", "null", "never"
std::optional<AdResult> adResultNamed(std::string_view name);

// What the network does with the next requests of one format (or with initialization).
struct AdPlan {
  AdResult result = AdResult::Fill;
  double latency = 0.5;  // seconds of unscaled time from request to answer
  double refresh = 0;    // banners only: seconds between automatic refreshes, 0 = none
};

// Where a banner view sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
std::string_view adPositionName(AdPosition position);  // "top", "bottom-left", ...

// Banner view sizes: an anchored adaptive banner as wide as the screen, or the 300 x 250 unit.
enum class AdSize { AdaptiveFullWidth, MediumRectangle };
inline constexpr int kMediumRectangleWidth = 300;
inline constexpr int kMediumRectangleHeight = 250;
inline constexpr int kAdaptiveBannerHeight = 50;

// A load or show error.
struct AdError {
  int code = 0;
  std::string message;
  // "code 3: No fill." — the text the game logs.
  std::string toString() const { return "code " + std::to_string(code) + ": " + message; }
};

// The revenue an ad reports when it is paid.
struct AdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode;
};

// What a rewarded ad grants.
struct AdReward {
  double amount = 0;
  std::string type;
};

// One entry of the adapter status map that initialization reports.
struct AdapterStatus {
  bool ready = false;
  std::string description;
  double latency = 0;  // seconds the adapter took
};
// Class name of each adapter → its status, in a fixed order.
using AdapterStatusMap = std::vector<std::pair<std::string, AdapterStatus>>;

// An ad request. The game sends fresh empty ones.
struct AdRequest {};

// What the player does with the full-screen ad on screen (the driver's `ads act`, or the
// window's controls).
enum class AdUserAction {
  Close,   // the close control
  Reward,  // watched long enough: the reward is earned (rewarded ads only)
  Fail,    // the ad could not open after all (only before it has opened)
  Click,   // tapped the ad
};
std::optional<AdUserAction> adUserActionNamed(std::string_view name);  // "close", ...

// What the ad network has on screen now, for the renderer and the driver.
struct AdScreen {
  struct Banner {
    AdSize size = AdSize::AdaptiveFullWidth;
    AdPosition position = AdPosition::Top;
    std::string adUnit;
  };
  struct FullScreen {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnit;
    bool opened = false;        // the opened event has been delivered
    bool rewardEarned = false;  // rewarded ads: the reward has been granted
    double rewardIn = 0;        // rewarded ads: seconds left on the countdown to the reward
  };
  std::vector<Banner> banners;  // visible banner views with an ad, oldest view first
  std::optional<FullScreen> fullScreen;
};

}  // namespace hh
