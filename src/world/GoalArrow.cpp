/*
 * Points an arrow from a led animal to the goal it still has to reach. `start` gathers the goals
 * once; before each drawn frame `choose` picks the closest valid pair afresh, and `beforeDraw`
 * then hides the pointer or places and turns it.
 */
#include "world/GoalArrow.h"

#include <algorithm>
#include <limits>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "flow/LevelOutcome.h"
#include "world/DeliveryGoal.h"
#include "world/LedAnimalController.h"

namespace hh {

void GoalArrow::start() {
  // Goals are kept whatever their state, because `choose` checks activity each time. A goal
  // created after this scan is not considered.
  engine().forEachObject([this](GameObject& o) {
    if (o.getComponent<DeliveryGoal>()) goals_.emplace_back(&o);
  });
}

void GoalArrow::choose() {
  // Cleared first, so that every way out without a match leaves no pair and hides the pointer.
  animal_ = nullptr;
  goal_ = nullptr;
  if (!LevelOutcome::levelOpen()) return;
  float best = std::numeric_limits<float>::max();
  for (const ObjectRef& ref : goals_) {
    GameObject* g = ref.get();
    auto* goal = g && g->activeInHierarchy() ? g->getComponent<DeliveryGoal>() : nullptr;
    if (!goal || !goal->enabled()) continue;
    for (const ObjectRef& accepted : goal->accepts) {
      GameObject* a = accepted.get();
      if (!a || !a->activeInHierarchy() || goal->delivered(*a)) continue;
      auto* led = a->getComponentInParent<LedAnimalController>();
      if (!led || !led->isActiveAndEnabled()) continue;
      float d = (g->transform().position() - a->transform().position()).length();
      // Strictly less, so of two equally distant pairs the one found first stays.
      if (d < best) {
        best = d;
        animal_ = a;
        goal_ = g;
      }
    }
  }
}

void GoalArrow::beforeDraw() {
  GameObject* shape = pointer.get();
  if (!shape) return;
  choose();
  GameObject* animal = animal_.get();
  GameObject* goal = goal_.get();
  if (!animal || !goal) {
    if (shape->activeSelf()) shape->setActive(false);
    return;
  }
  if (!shape->activeSelf()) shape->setActive(true);
  Vec3 at = animal->transform().position() + Vec3{0, height, 0};
  Vec3 aim = goal->transform().position();
  aim.y = at.y;  // level, so that it reads as a way along the ground
  Vec3 way = aim - at;
  float distance = way.length();
  // With lead 3, a goal 10 m away puts the arrow 0.3 of the way along; at 2 m the minimum stops it
  // right over the goal instead of past it.
  if (distance > 0.01f) at = at + way * (std::min(lead, distance) / distance);
  shape->transform().setPosition(at);
  // Over the goal there is no direction left to look in, so the last rotation is kept.
  if ((aim - at).length() > 0.01f) shape->transform().lookAt(aim, Vec3::up());
}

void GoalArrow::bind(TypeBuilder<GoalArrow>& t) {
  t.field("pointer", &GoalArrow::pointer);
  t.field("height", &GoalArrow::height);
  t.field("lead", &GoalArrow::lead);
}

}  // namespace hh
