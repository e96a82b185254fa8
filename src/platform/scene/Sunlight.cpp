/*
 * Turns the stored sun direction into a unit vector by splitting it into a level heading and a
 * height, limiting the height and joining the two again.
 */
#include "scene/Sunlight.h"

#include <algorithm>
#include <cmath>

#include "core/TypeBuilder.h"

namespace hh {

Vec3 Sunlight::towardsSun() const {
  constexpr float kLowest = 0.34f;  // sin 20 degrees
  Vec3 flat{direction.x, 0, direction.z};
  float across = flat.length();
  float up = direction.y;
  // Straight up, straight down and zero have no heading to keep.
  if (across < 1e-4f) return Vec3::up();
  Vec3 along = flat * (1 / across);
  float length = std::hypot(across, up);
  float sine = std::max(up / length, kLowest);
  // Taken from the limited sine to keep unit length: for (1, 0.1, 0) the sine rises from 0.0995 to
  // 0.34 and the cosine becomes 0.94.
  float cosine = std::sqrt(1 - sine * sine);
  return along * cosine + Vec3{0, sine, 0};
}

void Sunlight::bind(TypeBuilder<Sunlight>& t) {
  t.field("direction", &Sunlight::direction);
  t.field("color", &Sunlight::color);
  t.field("ambient", &Sunlight::ambient);
  t.field("skyTop", &Sunlight::skyTop);
  t.field("horizon", &Sunlight::horizon);
  t.field("haze", &Sunlight::haze);
  t.field("shadow", &Sunlight::shadow);
}

}  // namespace hh
