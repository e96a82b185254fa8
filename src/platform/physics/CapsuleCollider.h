#pragma once
// A capsule around `center` along local axis `direction` (0 = x, 1 = y, 2 = z); `height` is
// the whole length including both caps.

#include "physics/Collider.h"

namespace hh {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  int direction() const { return direction_; }
  // Values outside 0..2 are refused with a message; the axis stays as it was.
  void setDirection(int axis);

  std::unique_ptr<btCollisionShape> createShape(Vec3 scale, std::string& problem) const override;

  static void bind(TypeBuilder<CapsuleCollider>& t);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace hh
