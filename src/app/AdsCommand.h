#pragma once
// The driver's `ads` command. {"configure": {...}} sets how the simulated ad network and
// consent service answer (keys as AdNetwork::configure, plus "consent" as
// ConsentService::configure); {"act": "close" | "reward" | "fail" | "click"} plays the player on
// the full-screen ad on screen. Both may be given (configure first); with neither, the command
// only reports. The result is always `shown`: what is on screen now.

#include <nlohmann/json.hpp>

namespace hh {

class AdNetwork;
class ConsentService;
class GameApp;
class HeadlessDriver;

void addAdsCommand(HeadlessDriver& driver, GameApp& app);

// {"banner": position or null, "mrec": position or null, "fullscreen": null or {"format",
// "unit", "opened", and for rewarded ads "rewardIn" (seconds, to 0.01) and "rewarded"},
// "consentForm": bool}.
nlohmann::json adsShown(const AdNetwork& network, const ConsentService& consent);

}  // namespace hh
