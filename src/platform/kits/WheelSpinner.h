#pragma once
// Turns its object about the local `axis` at `speed` degrees per second of scaled time while
// enabled (a traffic car's wheel).

#include "core/Behaviour.h"
#include "core/Math.h"

namespace hh {

class WheelSpinner : public Behaviour {
 public:
  float speed = 360;
  Vec3 axis = Vec3::right();

  void update() override;

  static void bind(TypeBuilder<WheelSpinner>& t);
};

}  // namespace hh
