#pragma once
// The light and the air of a scene: the sun (where it stands and its colour), the light of the
// sky around it, the sky's colours from the top of the view to the horizon, how far the haze
// lets one see, and how dark the shadows fall. The renderer draws with the first enabled one
// active in the hierarchy; with none, a clear noon under the camera's clear colour.

#include "core/Component.h"
#include "core/Math.h"

namespace hh {

class Sunlight : public Component {
 public:
  Vec3 direction{0.35f, 0.9f, -0.25f};  // towards the sun, in world axes
  Color color{1, 1, 1, 1};              // the sun's light on what faces it
  Color ambient{1, 1, 1, 1};            // the sky's light on everything
  Color skyTop{0.55f, 0.75f, 0.95f, 1};
  Color horizon{0.73f, 0.85f, 0.97f, 1};  // also the haze's colour
  float haze = 1;                         // times the camera's fog distance
  float shadow = 1;                       // 0: no shadows, 1: the full shade

  // `direction` of unit length, and never below 20 degrees over the horizon (a shadow cast
  // along the ground would reach the horizon).
  Vec3 towardsSun() const;

  static void bind(TypeBuilder<Sunlight>& t);
};

}  // namespace hh
