/*
 * Turns an animal's arrival into a won level. onTriggerEnter passes the collider through a row of
 * checks, and an arrival that clears them starts the gauge, stops the animations and is received.
 * Animal_Anim_On and lvl_complete carry on through invoke after the trigger call has returned.
 * delivered_ and gaugeStarted_ keep what this goal has already done.
 */
#include "world/DeliveryGoal.h"

#include <algorithm>
#include <string>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/LevelOutcome.h"
#include "flow/ProgressKeys.h"
#include "physics/Collider.h"
#include "rewards/CoinCount.h"
#include "scene/Animation.h"
#include "ui/Image.h"

namespace hh {

namespace {
constexpr float kGaugeFull = 0.99f;
constexpr int kDeliveryReward = 200;
constexpr double kCompleteDelay = 5;

}  // namespace

void DeliveryGoal::onTriggerEnter(Collider& other) {
  GameObject& entering = other.gameObject();
  Log::debug(entering.tag());
  if (!entering.compareTag("animal")) return;
  // The parent is the animal that gets checked and recorded; a collider object without a parent
  // stands for itself.
  GameObject* animal = entering.parent() ? entering.parent() : &entering;
  if (!accepted(*animal)) {
    Log::debug("detectanimal: " + animal->name() + " is not what the goal " + gameObject().name() +
               " waits for");
    return;
  }
  // This call also records the animal, so it must follow the accepts check, or a refused animal
  // would count as delivered.
  if (deliveredBefore(animal)) {
    Log::debug("detectanimal: " + animal->name() + " was delivered already");
    return;
  }
  // An animal that arrives too late has already been recorded above, though it pays nothing.
  if (!LevelOutcome::levelOpen()) {
    Log::debug("detectanimal: the level is decided; the arrival pays nothing");
    return;
  }
  showGauge();
  stopAnimations();
  Animal_Anim_On();
  receive(entering);
}

bool DeliveryGoal::accepted(GameObject& animal) const {
  if (accepts.empty()) return true;
  return std::any_of(accepts.begin(), accepts.end(),
                     [&animal](const ObjectRef& a) { return a.get() == &animal; });
}

bool DeliveryGoal::delivered(const GameObject& animal) const {
  return std::any_of(delivered_.begin(), delivered_.end(),
                     [&animal](const ObjectRef& a) { return a.get() == &animal; });
}

bool DeliveryGoal::deliveredBefore(GameObject* animal) {
  ObjectRef ref(animal);
  if (std::find(delivered_.begin(), delivered_.end(), ref) != delivered_.end()) return true;
  delivered_.push_back(ref);
  return false;
}

void DeliveryGoal::showGauge() {
  Image* fill = P2.get();
  if (!gaugeStarted_) {
    // The gauge is shared with the truck's zones, which may have left it full and faded.
    gaugeStarted_ = true;
    if (fill) fill->setFillAmount(0);
    gaugeFrameAlpha(1);
  }
  // A full gauge stays hidden. Without a fill image the panel is still shown.
  if (!fill || fill->fillAmount() < kGaugeFull) {
    setActive(*this, &DeliveryGoal::P1, true);
    with(*this, &DeliveryGoal::P2, [](Image& i) { i.gameObject().setActive(true); });
  }
}

void DeliveryGoal::stopAnimations() {
  stopAnimation(&DeliveryGoal::Horse1);
  stopAnimation(&DeliveryGoal::Horse2);
  stopAnimation(&DeliveryGoal::Camal1);
  stopAnimation(&DeliveryGoal::camal2);
}

void DeliveryGoal::stopAnimation(ObjectRef DeliveryGoal::*animal) {
  with(*this, animal, [](GameObject& o) {
    if (Animation* a = o.getComponent<Animation>()) a->setEnabled(false);
  });
}

// The animal is received: it stands at rest, the controls that led it go, and the level is won.
void DeliveryGoal::receive(GameObject& entering) {
  if (GameObject* animal = entering.parent()) {
    if (Animation* a = animal->getComponent<Animation>()) a->crossFade("Idle");
  }
  setActive(*this, &DeliveryGoal::animalControls, false);
  // Play returns to normal speed, whatever scale was in force on arrival.
  engine().setTimeScale(1);
  completion();
  reward();
}

void DeliveryGoal::completion() {
  if (GameObject* shown = gameObject().child(0)) {
    shown->setActive(true);
  } else {
    Log::debug("detectanimal: the goal " + gameObject().name() + " has no first child to show");
  }
  // The win is earned now, while the panel waits for lvl_complete, so arrivals during the delay
  // find the level no longer open.
  LevelOutcome::earnCompletion(engine());
  invoke(&DeliveryGoal::lvl_complete, kCompleteDelay);
}

void DeliveryGoal::reward() {
  Preferences& p = engine().prefs();
  p.setInt(keys::kPrice, CoinCount::plus(p.getInt(keys::kPrice), kDeliveryReward));
}

void DeliveryGoal::Animal_Anim_On() {
  Image* fill = P2.get();
  // Without the image the repetition ends here, but the delivery itself goes on.
  if (!fill) {
    logMissing(boundFieldName(*this, &P2));
    return;
  }
  // This ends the repetition: the step that fills the gauge still schedules one more call, which
  // returns here.
  if (fill->fillAmount() >= kGaugeFull) return;
  // With 0.02 s frames and 4 s to fill, a step is 0.005 and kGaugeFull is reached after about 198
  // steps. A fillSeconds of zero or less fills the gauge in one step and avoids the division.
  float step = fillSeconds > 0 ? engine().time().deltaTime / fillSeconds : 1.0f;
  fill->setFillAmount(fill->fillAmount() + step);
  if (fill->fillAmount() >= kGaugeFull) {
    // Snapping to 1 keeps the amount above the threshold that this method and showGauge test.
    fill->setFillAmount(1);
    fill->gameObject().setActive(false);
    setActive(*this, &DeliveryGoal::P1, false);
    gaugeFrameAlpha(0);
  }
  invoke(&DeliveryGoal::Animal_Anim_On, engine().time().deltaTime);
}

void DeliveryGoal::gaugeFrameAlpha(float alpha) {
  GameObject* o = P1.get();
  // Visits P1, its first child and that child's first child, stopping early where one is missing.
  // The colour is set to white with the given alpha, so a tint on these images is lost.
  for (int depth = 0; depth < 3 && o; ++depth, o = o->child(0)) {
    if (Image* i = o->getComponent<Image>()) i->color = Color{1, 1, 1, alpha};
  }
}

void DeliveryGoal::lvl_complete() {
  LevelOutcome::completeLevel(engine(), _levelComplete.get(), "Success");
}

void DeliveryGoal::bind(TypeBuilder<DeliveryGoal>& t) {
  t.field("_levelComplete", &DeliveryGoal::_levelComplete);
  t.field("lioncontrols", &DeliveryGoal::animalControls);
  t.field("P1", &DeliveryGoal::P1);
  t.field("P2", &DeliveryGoal::P2);
  t.field("Horse1", &DeliveryGoal::Horse1);
  t.field("Horse2", &DeliveryGoal::Horse2);
  t.field("Camal1", &DeliveryGoal::Camal1);
  t.field("camal2", &DeliveryGoal::camal2);
  t.field("accepts", &DeliveryGoal::accepts);
  t.field("fillSeconds", &DeliveryGoal::fillSeconds);
  t.op("Animal_Anim_On", &DeliveryGoal::Animal_Anim_On);
  t.op("lvl_complete", &DeliveryGoal::lvl_complete);
}

}  // namespace hh
