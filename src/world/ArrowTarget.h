#pragma once
// The guiding arrow: every frame, after everything has moved, it turns its forward axis to the
// position of `_target`, with the world's up as its up. The mission managers and the loading
// points set `_target`; without one the arrow keeps its facing (one debug line says so until a
// target is set).

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class ArrowTarget : public Behaviour {
 public:
  ObjectRef _target;  // the object whose position the arrow points at

  void lateUpdate() override;

  static void bind(TypeBuilder<ArrowTarget>& t);

 private:
  bool missingReported_ = false;
};

}  // namespace hh
