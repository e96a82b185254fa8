/*
 * Holds an animator's bool parameters and triggers by name, and describes them to the type system
 * as fields that read and write JSON.
 */
#include "scene/Animator.h"

#include <nlohmann/json.hpp>

#include "core/TypeBuilder.h"

namespace hh {

// An unknown name reads as false and is not added.
bool Animator::getBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::setTrigger(const std::string& name) {
  triggers_.insert(name);
  // The count is kept apart from the trigger itself, so setting a trigger that is already set
  // still adds one.
  ++fired_[name];
}

int Animator::triggerCount(const std::string& name) const {
  auto it = fired_.find(name);
  return it == fired_.end() ? 0 : it->second;
}

void Animator::bind(TypeBuilder<Animator>& t) {
  FieldInfo bools;
  bools.name = "bools";
  bools.typeName = "object of bool";
  bools.get = [](const Component& c) {
    return nlohmann::json(static_cast<const Animator&>(c).bools_);
  };
  bools.set = [](Component& c, const nlohmann::json& v, const FieldContext&) {
    if (!v.is_object()) throw FieldError("expected an object of parameter name to bool");
    // The new map is filled first and moved in at the end, so a bad entry throws with the old
    // parameters intact. Names absent from the object are dropped, not kept.
    std::map<std::string, bool> out;
    for (const auto& [k, b] : v.items()) {
      if (!b.is_boolean()) throw FieldError("parameter '" + k + "' must be true or false");
      out[k] = b.get<bool>();
    }
    static_cast<Animator&>(c).bools_ = std::move(out);
  };
  bools.copy = [](const Component& from, Component& to, const CloneMap&) {
    static_cast<Animator&>(to).bools_ = static_cast<const Animator&>(from).bools_;
  };
  t.custom(std::move(bools));
  FieldInfo triggers;
  triggers.name = "triggers";
  triggers.typeName = "string[]";
  triggers.writable = false;
  triggers.get = [](const Component& c) {
    return nlohmann::json(static_cast<const Animator&>(c).triggers_);
  };
  t.custom(std::move(triggers));
  t.op("SetTrigger", &Animator::setTrigger);
  t.op("ResetTrigger", &Animator::resetTrigger);
}

}  // namespace hh
