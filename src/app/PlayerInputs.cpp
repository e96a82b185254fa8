/*
 * Turns what a finger, stick or keyboard would do into calls on buttons and the engine's input.
 * Lookups go through two caches, the scene's buttons and the matches of earlier queries, both tied
 * to the engine's structure version. Held buttons and keys are remembered, so that sync and letGo
 * can release them later.
 */
#include "app/PlayerInputs.h"

#include <algorithm>

#include "core/Engine.h"
#include "ui/Button.h"
#include "ui/ButtonBinding.h"

namespace hh {

namespace {

bool bindingMatches(const ButtonBinding& b, std::string_view call, const nlohmann::json& arg,
                    const GameObject* on) {
  if (b.call != call || (!arg.is_null() && b.arg != arg)) return false;
  if (!on) return true;
  Component* target = b.target.get();
  // A binding with no target id matches whatever object was asked for; one whose target is set but
  // no longer resolves matches none.
  return !b.target.id() || (target && &target->gameObject() == on);
}

bool buttonMatches(const Button& button, std::string_view call, const nlohmann::json& arg,
                   const GameObject* on) {
  for (const auto* list : {&button.onClick, &button.onPress, &button.onRelease}) {
    for (const ButtonBinding& b : *list) {
      if (bindingMatches(b, call, arg, on)) return true;
    }
  }
  return false;
}

}  // namespace

const std::vector<Ref<Button>>& PlayerInputs::buttons() const {
  if (buttonsVersion_ == engine_.structureVersion()) return buttons_;
  buttons_.clear();
  // The results were picked from the old button list, so they go with it.
  queries_.clear();
  engine_.forEachObject([&](GameObject& o) {
    for (Button* b : o.getComponents<Button>())
      buttons_.emplace_back(b);
  });
  buttonsVersion_ = engine_.structureVersion();
  return buttons_;
}

const std::vector<Ref<Button>>& PlayerInputs::boundAs(std::string_view call,
                                                      const nlohmann::json& arg,
                                                      const GameObject* on) const {
  // Has to come before the search, since a changed hierarchy empties queries_ here.
  const std::vector<Ref<Button>>& all = buttons();
  for (const Query& q : queries_) {
    if (q.call == call && q.on == on && q.arg == arg) return q.bound;
  }
  // Growing queries_ can move its entries, so a returned list is good only until the next query is
  // added.
  Query& q = queries_.emplace_back(Query{std::string(call), arg, on, {}});
  for (const Ref<Button>& ref : all) {
    if (Button* b = ref.get(); b && buttonMatches(*b, call, arg, on)) q.bound.push_back(ref);
  }
  return q.bound;
}

Button* PlayerInputs::find(std::string_view call, const nlohmann::json& arg, const GameObject* on,
                           bool pressable) const {
  for (const Ref<Button>& ref : boundAs(call, arg, on)) {
    Button* b = ref.get();
    // The cached list ignores whether a button is on screen or interactable, so both are checked
    // at each call.
    if (b && b->gameObject().activeInHierarchy() && (!pressable || b->interactable)) return b;
  }
  return nullptr;
}

bool PlayerInputs::tap(Button& button) {
  if (!button.canBePressed()) return false;
  button.press();
  button.release();
  button.click();
  return true;
}

bool PlayerInputs::holding(const Button& button) const {
  return std::any_of(held_.begin(), held_.end(),
                     [&](const Ref<Button>& r) { return r.get() == &button; });
}

void PlayerInputs::hold(Button& button, bool down) {
  if (down == holding(button)) return;
  if (down) {
    // A refused press is not recorded, so the next call with down set tries again.
    if (button.press()) held_.emplace_back(&button);
    return;
  }
  button.release();
  std::erase_if(held_, [&](const Ref<Button>& r) { return r.get() == &button; });
}

void PlayerInputs::stick(float horizontal, float vertical) {
  // An axis is written only when it differs from the last value sent from here, so repeating 0
  // sends nothing.
  if (horizontal != horizontal_) engine_.input().setAxis("Horizontal", horizontal);
  if (vertical != vertical_) engine_.input().setAxis("Vertical", vertical);
  horizontal_ = horizontal;
  vertical_ = vertical;
}

void PlayerInputs::key(const std::string& name, bool down) {
  if (down == keys_.contains(name)) return;
  if (down) {
    engine_.input().pressKey(name, true);
    keys_.insert(name);
    return;
  }
  engine_.input().releaseKey(name);
  keys_.erase(name);
}

void PlayerInputs::sync() {
  std::erase_if(held_, [](const Ref<Button>& r) {
    Button* b = r.get();
    // A button that can still be pressed stays held; a hidden or disabled one is released and
    // dropped, a destroyed one just dropped.
    if (b && b->canBePressed()) return false;
    if (b) b->release();
    return true;
  });
}

void PlayerInputs::letGo() {
  for (const Ref<Button>& r : held_) {
    if (Button* b = r.get()) b->release();
  }
  held_.clear();
  for (const std::string& k : keys_)
    engine_.input().releaseKey(k);
  keys_.clear();
  stick(0, 0);
}

}  // namespace hh
