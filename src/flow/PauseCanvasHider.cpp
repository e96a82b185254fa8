/*
 * Enabling notes in held_ the named objects it can reach and switches off those that are on,
 * listing these in hidden_ as well. Disabling goes through hidden_ and hands each object to
 * another active hider, leaves it to the pause, or shows it. The duty to show an object so passes
 * from hider to hider until nothing holds it.
 */
#include "flow/PauseCanvasHider.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/GameplayController.h"

namespace hh {

void PauseCanvasHider::onEnable() {
  held_.clear();
  hidden_.clear();
  auto hide = [this](GameObject& o) {
    held_.emplace_back(&o);
    // An object already off is held but not listed, so closing does not show it. One named twice
    // is listed once, as the second visit finds it off.
    if (!o.activeSelf()) return;
    o.setActive(false);
    hidden_.emplace_back(&o);
  };
  // Left out, it names nothing; set and gone, it writes the usual debug line.
  if (Pause_Canvas.id()) with(*this, &PauseCanvasHider::Pause_Canvas, hide);
  for (std::size_t i = 0; i < hides.size(); ++i)
    with(*this, &PauseCanvasHider::hides, i, hide);
}

void PauseCanvasHider::onDisable() {
  std::vector<ObjectRef> shown = std::move(hidden_);
  held_.clear();
  hidden_.clear();
  GameplayController* level = GameplayController::instance.get();
  for (const ObjectRef& ref : shown) {
    GameObject* o = ref.get();
    if (!o) continue;
    // The last hider to go shows it; a pause that keeps it hidden shows it on resume.
    if (PauseCanvasHider* other = holderOf(engine(), *o, this)) {
      // If A hid the object and B opened later, B found it off and did not list it; when A closes
      // first, B needs this entry to show it.
      other->hidden_.push_back(ref);
    } else if (!(level && level->keepsHidden(*o))) {
      o->setActive(true);
    }
  }
}

bool PauseCanvasHider::holds(const GameObject& object) const {
  return std::any_of(held_.begin(), held_.end(),
                     [&](const ObjectRef& ref) { return ref.get() == &object; });
}

bool PauseCanvasHider::hiding(const Engine& engine, const GameObject& object) {
  return holderOf(engine, object, nullptr) != nullptr;
}

// Returns the first active holder found; `besides` leaves out the hider that is closing.
PauseCanvasHider* PauseCanvasHider::holderOf(const Engine& engine, const GameObject& object,
                                             const PauseCanvasHider* besides) {
  PauseCanvasHider* holder = nullptr;
  engine.forEachObject([&](GameObject& o) {
    if (holder || !o.activeInHierarchy()) return;
    for (PauseCanvasHider* hider : o.getComponents<PauseCanvasHider>()) {
      if (hider != besides && hider->isActiveAndEnabled() && hider->holds(object)) holder = hider;
    }
  });
  return holder;
}

void PauseCanvasHider::bind(TypeBuilder<PauseCanvasHider>& t) {
  t.field("Pause_Canvas", &PauseCanvasHider::Pause_Canvas);
  t.field("hides", &PauseCanvasHider::hides);
}

}  // namespace hh
