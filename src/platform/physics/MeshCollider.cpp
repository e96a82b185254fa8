#include "physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/TypeBuilder.h"
#include "physics/PhysicsShapes.h"
#include "scene/MeshRenderer.h"

namespace hh {
namespace {
// A triangle-mesh shape that owns its triangles.
class OwnedMeshShape : public btBvhTriangleMeshShape {
 public:
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

 private:
  std::unique_ptr<btTriangleMesh> mesh_;
};
}  // namespace

void MeshCollider::setConvex(bool c) {
  convex_ = c;
  shapeChanged();
}

void MeshCollider::setInflateMesh(bool on) {
  inflate_ = on;
  shapeChanged();
}

void MeshCollider::setSkinWidth(float w) {
  if (!std::isfinite(w) || w < 0) throw FieldError("skinWidth must be 0 or more");
  skinWidth_ = w;
  shapeChanged();
}

std::string MeshCollider::primitive() const {
  auto* r = attached() ? gameObject().getComponent<MeshRenderer>() : nullptr;
  if (!r || shapes::primitiveTriangles(r->shape).empty()) return "box";
  return r->shape;
}

std::unique_ptr<btCollisionShape> MeshCollider::createConvexShape(Vec3 scale) const {
  btScalar margin = CONVEX_DISTANCE_MARGIN + (inflate_ ? skinWidth_ : 0);
  std::string shape = primitive();
  if (shape == "box") {
    // The hull of a box is that box: the box test is exact and many times cheaper than the
    // general convex one. Its margin lies inside its faces, a hull's outside its points, so the
    // box is grown by the margin to keep the hull's faces where they were.
    Vec3 half{std::abs(scale.x) / 2 + margin, std::abs(scale.y) / 2 + margin,
              std::abs(scale.z) / 2 + margin};
    auto box = std::make_unique<btBoxShape>(shapes::toBt(half));
    box->setMargin(margin);
    return box;
  }
  // Each corner once: the triangles repeat their corners, and every support query of the
  // collision tests walks all the hull's points.
  auto hull = std::make_unique<btConvexHullShape>();
  for (Vec3 v : shapes::primitiveCorners(shape)) {
    hull->addPoint(shapes::toBt(v.scaled(scale)), false);
  }
  hull->recalcLocalAabb();
  hull->setMargin(margin);
  return hull;
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(Vec3 scale, std::string&) const {
  if (convex_) return createConvexShape(scale);
  auto mesh = std::make_unique<btTriangleMesh>();
  const std::vector<Vec3>& t = shapes::primitiveTriangles(primitive());
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    mesh->addTriangle(shapes::toBt(t[i].scaled(scale)), shapes::toBt(t[i + 1].scaled(scale)),
                      shapes::toBt(t[i + 2].scaled(scale)));
  }
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

void MeshCollider::bind(TypeBuilder<MeshCollider>& t) {
  t.property("convex", &MeshCollider::convex, &MeshCollider::setConvex);
  t.property("inflateMesh", &MeshCollider::inflateMesh, &MeshCollider::setInflateMesh);
  t.property("skinWidth", &MeshCollider::skinWidth, &MeshCollider::setSkinWidth);
}

}  // namespace hh
