#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent.
// World values are derived from the parent chain when first read and kept until this
// transform, an ancestor or the parent chain changes.

#include <cstdint>
#include <vector>

#include "core/Math.h"

namespace hh {

class GameObject;
class Transform;

// The watched transforms whose world placement may have changed: each is noted at its first
// change (a write to it or an ancestor, a new parent) after it was last read, and kept once
// until taken. Whoever watches a transform stops before either goes.
class MoveLog {
 public:
  MoveLog() = default;
  MoveLog(const MoveLog&) = delete;
  MoveLog& operator=(const MoveLog&) = delete;

  // The transforms noted since the last take, in the order noted, into `out`; each is read
  // again, so its next change is noted again.
  void take(std::vector<Transform*>& out);
  bool empty() const { return noted_.empty(); }

 private:
  friend class Transform;
  std::vector<Transform*> noted_;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat r);
  void setLocalScale(Vec3 s);
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(Vec3 world);
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  // Moves in world space, or along the object's own axes when `local` is set.
  void translate(Vec3 delta, bool local = false);
  // Turns about the object's own axes by Euler degrees.
  void rotate(Vec3 degrees);
  // Turns the forward axis towards a world point.
  void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  // Grows on every write to this transform (not its ancestors'); physics uses it to notice
  // teleports made by game code.
  std::uint64_t version() const { return version_; }
  // Grows whenever the world placement may have changed since this was last read: a write to
  // this transform or an ancestor, or a new parent. One read, however deep the object sits.
  std::uint64_t worldVersion() const {
    world();
    return worldVersion_;
  }

  GameObject& gameObject() const { return *owner_; }

  // Notes this transform's moves in `log` from now on (see MoveLog). Counted: as many
  // unwatch calls end it, and a transform is watched by one log at a time.
  void watch(MoveLog& log);
  void unwatch(MoveLog& log);

 private:
  friend class Engine;  // moves whole subtrees between parents
  friend class GameObject;
  friend class MoveLog;
  struct World {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  const World& world() const;
  // Forgets the world values of this transform and its subtree. A transform whose values are
  // forgotten has every descendant's forgotten too (reading one computes its ancestors), so
  // the walk stops there.
  void invalidateWorld();

  GameObject* owner_;
  mutable World world_;
  mutable bool worldKnown_ = false;
  std::uint64_t worldVersion_ = 0;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  std::uint64_t version_ = 0;
  MoveLog* log_ = nullptr;
  std::uint32_t watchers_ = 0;
  bool noted_ = false;  // in log_ until taken
};

}  // namespace hh
