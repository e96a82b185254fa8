#pragma once
// A simulated ad on screen, as the ad layer hands it to the window for drawing. The window draws
// the list it is given over everything else, every frame:
//   Banner           a strip at the top centre of the screen
//   MediumRectangle  a 300 x 250 reference-pixel box at the bottom-left
//   FullScreen       the whole window (interstitials, rewarded videos, app-open ads)
// A full-screen overlay may offer choices, drawn as buttons along its bottom edge; a tap on one
// runs its action, a tap elsewhere runs `onTap` when it is set. The overlay swallows every
// other tap while it is shown.

#include <functional>
#include <string>
#include <vector>

#include "core/Math.h"

namespace hh {

struct AdOverlay {
  enum class Kind { Banner, MediumRectangle, FullScreen };
  // The banner's height in reference pixels: the band at the top that screens keep clear.
  static constexpr float kBannerHeight = 60;
  Kind kind = Kind::Banner;
  std::string title;   // e.g. "Test ad"
  std::string detail;  // e.g. "Interstitial - tap to close"
  Color color{0.96f, 0.96f, 0.92f, 1};
  std::function<void()> onTap;
  struct Choice {
    std::string label;
    std::function<void()> action;
  };
  std::vector<Choice> choices;  // full-screen overlays only
};

}  // namespace hh
