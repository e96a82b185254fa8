#pragma once
// A crash trigger: a collision with an object tagged "Player" (the truck) fails the level with
// the `gameover` screen, through LevelOutcome, so a crash after the level's outcome was decided
// shows nothing.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class CrashTrigger : public Behaviour {
 public:
  ObjectRef gameover;  // shown on a crash

  void onCollisionEnter(const Collision& collision) override;

  static void bind(TypeBuilder<CrashTrigger>& t);
};

}  // namespace hh
