#pragma once
// A collider shaped like the primitive its object's MeshRenderer draws (a box when there is
// none). Convex: the hull of that shape (for a box, Bullet's box), grown by `skinWidth` when
// `inflateMesh` is on.
// Not convex: the exact triangles, for static scenery; a body's non-convex mesh collider is
// simulated as convex (with a message), since moving triangle meshes do not collide.

#include "physics/Collider.h"

namespace hh {

class MeshCollider : public Collider {
 public:
  bool convex() const { return convex_; }
  void setConvex(bool c);
  bool inflateMesh() const { return inflate_; }
  void setInflateMesh(bool on);
  float skinWidth() const { return skinWidth_; }
  void setSkinWidth(float w);

  std::unique_ptr<btCollisionShape> createShape(Vec3 scale, std::string& problem) const override;
  // The hull form whatever `convex` says (used when a body owns this collider).
  std::unique_ptr<btCollisionShape> createConvexShape(Vec3 scale) const;

  static void bind(TypeBuilder<MeshCollider>& t);

 private:
  std::string primitive() const;

  bool convex_ = false;
  bool inflate_ = false;
  float skinWidth_ = 0.01f;
};

}  // namespace hh
