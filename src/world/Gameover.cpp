/*
 * Fails the level when something tagged "Player" hits this object, passing `gameover` on to
 * `LevelOutcome`; other collisions are ignored.
 */
#include "world/Gameover.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/LevelOutcome.h"
#include "physics/Collision.h"

namespace hh {

void Gameover::onCollisionEnter(const Collision& collision) {
  if (collision.tag() != "Player") return;
  LevelOutcome::failLevel(engine(), gameover.get(), {});
}

void Gameover::bind(TypeBuilder<Gameover>& t) {
  t.field("gameover", &Gameover::gameover);
}

}  // namespace hh
