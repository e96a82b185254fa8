/*
 * Hands a collision with the player's object to LevelOutcome as a failed level, with the screen to
 * show; other tags change nothing.
 */
#include "world/CrashTrigger.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/LevelOutcome.h"
#include "physics/Collision.h"

namespace hh {

void CrashTrigger::onCollisionEnter(const Collision& collision) {
  if (collision.tag() != "Player") return;
  LevelOutcome::failLevel(engine(), gameover.get(), {});
}

void CrashTrigger::bind(TypeBuilder<CrashTrigger>& t) {
  t.field("gameover", &CrashTrigger::gameover);
}

}  // namespace hh
