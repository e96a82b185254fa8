/*
 * Lets a driver script set up the simulated ad network and consent service, act as the player on a
 * full-screen ad, and read back what is on screen. The handler goes in the order check, configure,
 * act, report, so the answer describes the state after the command's own changes. A refused
 * argument is thrown as CommandError, which HeadlessDriver::execute turns into a failed response.
 */
#include "app/AdsCommand.h"

#include <cmath>
#include <stdexcept>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "services/AdNetwork.h"
#include "services/ConsentService.h"

namespace hh {
namespace {

using json = nlohmann::json;

void configure(GameApp& app, const json& setup) {
  if (!setup.is_object()) throw CommandError("\"configure\" must be an object");
  // Taken before any change, because consent is configured ahead of the ad network: if the network
  // then refuses its keys, the consent change is already made and has to be put back.
  ConsentPlan before = app.consent().plan();
  try {
    if (setup.contains("consent")) app.consent().configure(setup["consent"]);
    app.adNetwork().configure(setup);
  } catch (const std::invalid_argument& e) {
    app.consent().setPlan(before);  // a failed command changes nothing
    throw CommandError(e.what());
  }
}

AdUserAction actionNamed(const json& action) {
  std::optional<AdUserAction> a =
      action.is_string() ? adUserActionNamed(action.get<std::string>()) : std::nullopt;
  if (!a) throw CommandError("\"act\" must be \"close\", \"reward\", \"fail\" or \"click\"");
  return *a;
}

json fullScreen(const AdScreen::FullScreen& f) {
  json out = {{"format", adFormatName(f.format)}, {"unit", f.adUnit}, {"opened", f.opened}};
  if (f.format == AdFormat::Rewarded) {
    out["rewardIn"] = std::round(f.rewardIn * 100) / 100;
    out["rewarded"] = f.rewardEarned;
  }
  return out;
}

}  // namespace

json adsShown(const AdNetwork& network, const ConsentService& consent) {
  AdScreen screen = network.screen();
  json out = {{"banner", nullptr},
              {"mrec", nullptr},
              {"fullscreen", nullptr},
              {"consentForm", consent.formOnScreen()}};
  for (const AdScreen::Banner& b : screen.banners) {
    const char* key = b.size == AdSize::MediumRectangle ? "mrec" : "banner";
    // The first banner of each kind is the one reported; a later one of the same kind does not
    // replace it.
    if (out[key].is_null()) out[key] = adPositionName(b.position);
  }
  if (screen.fullScreen) out["fullscreen"] = fullScreen(*screen.fullScreen);
  return out;
}

void addAdsCommand(HeadlessDriver& driver, GameApp& app) {
  driver.addCommand("ads", [&app](const json& c) -> json {
    std::optional<AdUserAction> action;
    if (c.contains("act")) {
      action = actionNamed(c["act"]);
      // Checked before configure changes anything.
      if (!app.adNetwork().screen().fullScreen)
        throw CommandError("no full-screen ad is on screen");
    }
    if (c.contains("configure")) configure(app, c["configure"]);
    if (action) {
      // An empty answer means the action was carried out; otherwise it is the reason, passed on as
      // the error.
      std::string why = app.adNetwork().act(*action);
      if (!why.empty()) throw CommandError(why);
    }
    return {{"shown", adsShown(app.adNetwork(), app.consent())}};
  });
}

}  // namespace hh
