#pragma once
// A box of `size` (local units, scaled by the object's world scale) around `center`.

#include "physics/Collider.h"

namespace hh {

class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);

  std::unique_ptr<btCollisionShape> createShape(Vec3 scale, std::string& problem) const override;

  static void bind(TypeBuilder<BoxCollider>& t);

 private:
  Vec3 size_ = Vec3::one();
};

}  // namespace hh
