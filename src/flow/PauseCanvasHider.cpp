#include "flow/PauseCanvasHider.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/TypeBuilder.h"

namespace hh {

void PauseCanvasHider::onEnable() {
  held_.clear();
  hidden_.clear();
  auto hide = [this](GameObject& o) {
    held_.emplace_back(&o);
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
  for (const ObjectRef& ref : shown) {
    GameObject* o = ref.get();
    if (!o) continue;
    // The last hider to go shows it.
    if (PauseCanvasHider* other = otherHolderOf(*o)) {
      other->hidden_.push_back(ref);
    } else {
      o->setActive(true);
    }
  }
}

bool PauseCanvasHider::holds(const GameObject& object) const {
  return std::any_of(held_.begin(), held_.end(),
                     [&](const ObjectRef& ref) { return ref.get() == &object; });
}

PauseCanvasHider* PauseCanvasHider::otherHolderOf(const GameObject& object) const {
  PauseCanvasHider* holder = nullptr;
  engine().forEachObject([&](GameObject& o) {
    if (holder || !o.activeInHierarchy()) return;
    for (PauseCanvasHider* other : o.getComponents<PauseCanvasHider>()) {
      if (other != this && other->isActiveAndEnabled() && other->holds(object)) holder = other;
    }
  });
  return holder;
}

void PauseCanvasHider::bind(TypeBuilder<PauseCanvasHider>& t) {
  t.field("Pause_Canvas", &PauseCanvasHider::Pause_Canvas);
  t.field("hides", &PauseCanvasHider::hides);
}

}  // namespace hh
