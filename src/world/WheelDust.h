#pragma once
// Dust thrown up behind a wheel on open ground. Every frame that is drawn it sets the
// ParticleEmitter on its object emitting while the truck it rides on (the TruckController on this
// object or an ancestor) moves faster than `minSpeed` m/s with a wheel on the ground, and the
// object is over no paved surface: no active object tagged `pavedTag` whose unit box (a road's box,
// as drawn) holds it, seen from above. The emitter's own rate is reached at `fullSpeed` m/s and
// grows with the speed up to it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "core/Math.h"

namespace hh {

class WheelDust : public Behaviour {
 public:
  float minSpeed = 1.5f;
  float fullSpeed = 12;
  std::string pavedTag = "road";

  // True where a paved surface lies under `p`.
  bool paved(Vec3 p);

  void awake() override;
  void beforeDraw() override;

  static void bind(TypeBuilder<WheelDust>& t);

 private:
  std::vector<ObjectRef> paving_;
  std::uint64_t pavingSeen_ = ~std::uint64_t{0};
  std::size_t lastPaved_ = 0;  // the paving last found under the wheel
  float fullRate_ = 0;
};

}  // namespace hh
