#pragma once
// Turns what the simulated ad network and consent service have on screen into overlays for the
// window, and the player's taps on them into the services' user actions.

#include <functional>
#include <vector>

#include "render/AdOverlay.h"

namespace hh {

class AdNetwork;
class ConsentService;

// A source for WindowedGame::setAdSource. A rewarded video grants its reward once its countdown
// has run out, as a player who watched it through would earn it; a tap closes the ad. Once the
// player declined the consent form, every ad is titled as non-personalised.
std::function<std::vector<AdOverlay>()> makeAdOverlaySource(AdNetwork& network,
                                                            ConsentService& consent);

}  // namespace hh
