#pragma once
// A sphere of `radius` around `center`, scaled by the largest axis of the world scale.

#include "physics/Collider.h"

namespace hh {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);

  std::unique_ptr<btCollisionShape> createShape(Vec3 scale, std::string& problem) const override;

  static void bind(TypeBuilder<SphereCollider>& t);

 private:
  float radius_ = 0.5f;
};

}  // namespace hh
