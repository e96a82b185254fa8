/*
 * Turns player input on a button into operation calls on other components, and moves the binding
 * lists between JSON and memory. Loading goes through readBinding, which resolves type, operation
 * and argument up front, so that click, press and release only have to pass a list to run. The
 * three entry points share canBePressed as their gate, and held_ carries a press over to its
 * release. A target is either fixed when the data is read or looked up by type at each run.
 */
#include "ui/Button.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "ui/ButtonBinding.h"

namespace hh {

namespace {
// Walks every object the engine offers and keeps the first match; later objects are still visited
// but no longer looked up.
Component* firstOfType(const Engine& engine, const TypeInfo& type) {
  Component* found = nullptr;
  engine.forEachObject([&](GameObject& o) {
    if (!found) found = o.getComponent(type);
  });
  return found;
}
}  // namespace

Button::Button() = default;
Button::~Button() = default;

bool Button::canBePressed() const {
  return attached() && gameObject().activeInHierarchy() && interactable;
}

bool Button::click() {
  if (!canBePressed()) return false;
  run(onClick);
  return true;
}

// held_ is set before the bindings run, so a binding that asks held() or calls release() already
// sees the hold.
bool Button::press() {
  if (!canBePressed()) return false;
  held_ = true;
  run(onPress);
  return true;
}

bool Button::release() {
  // A release always ends the hold, so a control disabled mid-press does not stick; and the
  // release of a press that ran is delivered even when the button has been locked or hidden
  // since, so what the press started is ended.
  bool pressed = held_;
  held_ = false;
  // A release without a press still runs the bindings if the button can be pressed now; a detached
  // button runs nothing, even after a press.
  if (!attached() || (!pressed && !canBePressed())) return false;
  run(onRelease);
  return true;
}

// Static, and the last step of each caller, so no member is touched after a binding has destroyed
// the button.
void Button::run(const std::vector<ButtonBinding>& bindings) {
  // Copied first: a binding may change this button's lists or destroy the scene.
  std::vector<ButtonBinding> copy = bindings;
  for (const ButtonBinding& b : copy) {
    Component* target = b.target.get();
    // Only a binding with a type is searched for; one whose fixed target is gone has a null type
    // and is logged instead of reaching another object.
    if (!target && b.type && Engine::current()) target = firstOfType(*Engine::current(), *b.type);
    if (!target) {
      logMissing("button " + b.call);
      continue;
    }
    b.op->invoke(*target, b.arg);
  }
}

// A null `arg` matches any argument, so it cannot ask for bindings that have none.
bool Button::binds(const std::string& call, const nlohmann::json& arg) const {
  for (const auto* list : {&onClick, &onPress, &onRelease}) {
    for (const ButtonBinding& b : *list) {
      if (b.call == call && (arg.is_null() || b.arg == arg)) return true;
    }
  }
  return false;
}

namespace {

using nlohmann::json;

ButtonBinding readBinding(const json& j, const FieldContext& ctx) {
  // The key is checked before j["call"], because reading a missing key of a const json object is
  // undefined.
  if (!j.is_object() || !j.contains("call") || !j["call"].is_string()) {
    throw FieldError("a binding is {\"target\": PATH, \"call\": \"Type.op\", \"arg\": ...}");
  }
  std::string call = j["call"].get<std::string>();
  // Splits at the first dot: "Button.Click" gives type "Button" and operation "Click".
  auto dot = call.find('.');
  if (dot == std::string::npos) throw FieldError("'" + call + "' should read \"Type.op\"");
  const TypeInfo* type = TypeRegistry::global().find(call.substr(0, dot));
  if (!type) throw FieldError("unknown type '" + call.substr(0, dot) + "' in '" + call + "'");
  const OpInfo* op = type->op(call.substr(dot + 1));
  if (!op) throw FieldError("'" + type->name + "' has no operation '" + call.substr(dot + 1) + "'");
  json arg = j.value("arg", json());
  Component* c = nullptr;
  if (j.contains("target")) {
    GameObject* target = codec::resolvePath(j["target"], ctx);
    if (!target) throw FieldError("a binding's target is an object path");
    c = target->getComponent(*type);
    if (!c) throw FieldError("object '" + target->path() + "' has no " + type->name);
  }
  // An integer such as 3 fits Float as well as Int, but 3.0 does not fit Int. A missing argument
  // is null and fits only an operation that takes none.
  bool fits = (op->arg == ArgKind::None && arg.is_null()) ||
              (op->arg == ArgKind::Int && arg.is_number_integer()) ||
              (op->arg == ArgKind::Float && arg.is_number()) ||
              (op->arg == ArgKind::String && arg.is_string()) ||
              (op->arg == ArgKind::Bool && arg.is_boolean());
  if (!fits) throw FieldError("argument " + codec::excerpt(arg) + " does not fit '" + call + "'");
  // The type is kept only when there is no target; run and writeBinding tell the two kinds of
  // binding apart by it.
  return {c, c ? nullptr : type, call, op, arg};
}

json writeBinding(const ButtonBinding& b) {
  Component* c = b.target.get();
  json j = {{"call", b.call}};
  // A fixed target that is gone still writes the key, so the binding does not read back as one
  // found by type.
  if (c || !b.type) j["target"] = codec::pathOf(c ? &c->gameObject() : nullptr);
  if (!b.arg.is_null()) j["arg"] = b.arg;
  return j;
}

// The accessors cast the component to Button unchecked, so the field belongs on that type only.
FieldInfo bindingList(std::string name, std::vector<ButtonBinding> Button::*list) {
  FieldInfo f;
  f.name = std::move(name);
  f.typeName = "binding[]";
  f.isArray = true;
  f.get = [list](const Component& c) {
    json out = json::array();
    for (const auto& b : static_cast<const Button&>(c).*list)
      out.push_back(writeBinding(b));
    return out;
  };
  f.set = [list](Component& c, const json& v, const FieldContext& ctx) {
    if (!v.is_array()) throw FieldError("expected an array of bindings");
    // Built aside and moved in at the end: a FieldError halfway leaves the old list whole.
    std::vector<ButtonBinding> out;
    for (const json& j : v)
      out.push_back(readBinding(j, ctx));
    static_cast<Button&>(c).*list = std::move(out);
  };
  f.copy = [list](const Component& from, Component& to, const CloneMap& m) {
    auto copy = static_cast<const Button&>(from).*list;
    // Targets go through the clone map; type, operation and argument are taken over as they are.
    for (ButtonBinding& b : copy)
      b.target = m.map(b.target.get());
    static_cast<Button&>(to).*list = std::move(copy);
  };
  return f;
}

}  // namespace

void Button::bind(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable);
  t.custom(bindingList("onClick", &Button::onClick));
  t.custom(bindingList("onPress", &Button::onPress));
  t.custom(bindingList("onRelease", &Button::onRelease));
  t.op("Click", &Button::click);
}

}  // namespace hh
