/*
 * Builds a fresh list of overlays, each time the returned function is called, from what the ad
 * network shows and the state of consent. Nothing is kept between calls: the lambdas hold only
 * references to the two services, so both must outlive the source and the overlays it returns.
 * Taps travel back through those references as user actions. The call is more than a read, since a
 * rewarded video whose countdown has run out is reported to the network while its overlay is being
 * built.
 */
#include "app/window/AdOverlaySource.h"

#include <cmath>
#include <string>

#include "services/AdNetwork.h"
#include "services/ConsentService.h"

namespace hh {
namespace {

std::string formatTitle(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded video";
    case AdFormat::AppOpen:
      return "App-open ad";
    default:
      return "Ad";
  }
}

// After the player declined the consent form, ads are non-personalised, and say so.
std::string adTitle(const ConsentService& consent) {
  return consent.personalizedAdsAllowed() ? "Test ad" : "Test ad (non-personalised)";
}

AdOverlay fullScreen(AdNetwork& network, const AdScreen::FullScreen& shown,
                     const ConsentService& consent) {
  AdOverlay o;
  o.kind = AdOverlay::Kind::FullScreen;
  o.title = adTitle(consent);
  o.onTap = [&network] { network.act(AdUserAction::Close); };
  if (shown.format != AdFormat::Rewarded) {
    o.detail = formatTitle(shown.format) + " - tap to close";
    return o;
  }
  // Reported once the countdown ends, without a tap. `shown` was read before this call, so the
  // text below also tests `rewardIn` instead of relying on `rewardEarned` alone.
  if (!shown.rewardEarned && shown.opened && shown.rewardIn <= 0) {
    network.act(AdUserAction::Reward);
  }
  if (shown.rewardEarned || shown.rewardIn <= 0) {
    o.detail = "Reward earned - tap to close";
  } else {
    // Rounded up, so 4.2 reads as 5 s and the text does not reach 0 s while time is left.
    o.detail = "Reward in " + std::to_string(static_cast<int>(std::ceil(shown.rewardIn))) +
               " s - closing now gives no reward";
  }
  return o;
}

AdOverlay consentForm(ConsentService& consent) {
  AdOverlay o;
  o.kind = AdOverlay::Kind::FullScreen;
  o.title = "Your privacy";
  o.detail = "May we and our partners use your data to show you personalised ads?";
  o.color = {0.92f, 0.95f, 1.0f, 1};
  o.choices = {{"Agree", [&consent] { consent.answerForm(true); }},
               {"Decline", [&consent] { consent.answerForm(false); }}};
  return o;
}

}  // namespace

std::function<std::vector<AdOverlay>()> makeAdOverlaySource(AdNetwork& network,
                                                            ConsentService& consent) {
  return [&network, &consent] {
    std::vector<AdOverlay> out;
    AdScreen screen = network.screen();
    for (const AdScreen::Banner& b : screen.banners) {
      AdOverlay o;
      bool mrec = b.size == AdSize::MediumRectangle;
      o.kind = mrec ? AdOverlay::Kind::MediumRectangle : AdOverlay::Kind::Banner;
      o.title = adTitle(consent);
      o.detail = mrec ? "Medium rectangle" : "Banner";
      out.push_back(std::move(o));
    }
    if (screen.fullScreen) out.push_back(fullScreen(network, *screen.fullScreen, consent));
    if (consent.formOnScreen()) out.push_back(consentForm(consent));
    return out;
  };
}

}  // namespace hh
