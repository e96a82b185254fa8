#pragma once
// A deferred collider: 0.2 seconds of scaled time after its first frame, adds a convex mesh
// collider with mesh inflation on to its own object.

#include "core/Behaviour.h"

namespace hh {

class DeferredMeshCollider : public Behaviour {
 public:
  void start() override;

  static void bind(TypeBuilder<DeferredMeshCollider>& t);

 private:
  Routine addLater();
};

}  // namespace hh
