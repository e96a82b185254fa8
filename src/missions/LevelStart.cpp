#include "missions/LevelStart.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "core/StepListField.h"
#include "core/TypeBuilder.h"
#include "kits/FollowCamera.h"

namespace hh {

namespace {

using Action = LevelStep::Action;

struct ActionRules {
  Action action;
  const char* name;
  std::set<std::string> keys;  // besides "do"
};

const std::array<ActionRules, 14>& actionRules() {
  static const std::array<ActionRules, 14> rules{{
      {Action::Mission, "mission", {"text"}},
      {Action::Timer, "timer", {"minutes", "seconds"}},
      {Action::Show, "show", {"object"}},
      {Action::Hide, "hide", {"object"}},
      {Action::Kinematic, "kinematic", {"object"}},
      {Action::Free, "free", {"object"}},
      {Action::Enable, "enable", {"object", "component"}},
      {Action::Disable, "disable", {"object", "component"}},
      {Action::Follow, "follow", {"camera", "target", "distance", "height"}},
      {Action::Arrow, "arrow", {"to"}},
      {Action::HideArrow, "hideArrow", {}},
      {Action::Lead, "lead", {"animal"}},
      {Action::Detach, "detach", {"object"}},
      {Action::CutScene, "cutScene", {}},
  }};
  return rules;
}

// Reads one step; every problem names the step and the key.
class StepReader {
 public:
  StepReader(const json& j, std::size_t index, const FieldContext& ctx)
      : j_(j), ctx_(ctx), where_("step " + std::to_string(index + 1)) {}

  LevelStep read() {
    if (!j_.is_object()) fail("a step is an object {\"do\": ACTION, ...}");
    const ActionRules& rules = action();
    where_ += " (" + std::string(rules.name) + ")";
    for (const auto& [key, value] : j_.items()) {
      if (key != "do" && !rules.keys.contains(key)) fail("unknown key '" + key + "'");
    }
    LevelStep s;
    s.action = rules.action;
    switch (s.action) {
      case Action::Mission:
        s.text = text("text");
        break;
      case Action::Timer:
        s.minutes = number("minutes");
        s.seconds = number("seconds");
        if (!s.minutes && !s.seconds) fail("'minutes' or 'seconds' is required");
        break;
      case Action::Enable:
      case Action::Disable:
        s.object = object("object");
        s.component = component();
        break;
      case Action::Follow:
        s.camera = camera();
        if (j_.contains("target")) s.object = object("target");
        s.distance = number("distance");
        s.height = number("height");
        break;
      case Action::Arrow:
        s.object = object("to");
        break;
      case Action::Lead:
        s.object = object("animal");
        break;
      case Action::HideArrow:
      case Action::CutScene:
        break;
      default:
        s.object = object("object");
    }
    return s;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const { throw FieldError(where_ + ": " + what); }

  const ActionRules& action() const {
    std::string name = j_.contains("do") && j_["do"].is_string() ? j_["do"].get<std::string>() : "";
    for (const ActionRules& r : actionRules()) {
      if (name == r.name) return r;
    }
    std::string names;
    for (const ActionRules& r : actionRules())
      names += std::string(names.empty() ? "" : ", ") + r.name;
    fail("\"do\" must be one of " + names);
  }

  std::optional<float> number(const char* key) const {
    if (!j_.contains(key)) return std::nullopt;
    const json& v = j_[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
        v.get<double>() > 1e6) {
      fail(std::string("'") + key + "' must be a number from 0 to 1000000");
    }
    return v.get<float>();
  }

  std::string text(const char* key) const {
    if (!j_.contains(key) || !j_[key].is_string()) {
      fail(std::string("'") + key + "' is required: a text");
    }
    return j_[key].get<std::string>();
  }

  // A null path is a missing reference: the step then writes a debug line when it runs.
  ObjectRef object(const char* key) const {
    if (!j_.contains(key)) fail(std::string("'") + key + "' is required: an object path");
    try {
      return FieldCodec<ObjectRef>::fromJson(j_[key], ctx_);
    } catch (const FieldError& e) {
      fail(std::string("'") + key + "': " + e.what());
    }
  }

  Ref<FollowCamera> camera() const {
    if (!j_.contains("camera")) fail("'camera' is required: the path of a FollowCamera");
    try {
      return FieldCodec<Ref<FollowCamera>>::fromJson(j_["camera"], ctx_);
    } catch (const FieldError& e) {
      fail(std::string("'camera': ") + e.what());
    }
  }

  const TypeInfo* component() const {
    std::string name = j_.contains("component") && j_["component"].is_string()
                           ? j_["component"].get<std::string>()
                           : "";
    const TypeInfo* type = name.empty() ? nullptr : TypeRegistry::global().find(name);
    if (!type) fail("'component' must be a registered type, such as \"Animator\"");
    return type;
  }

  const json& j_;
  const FieldContext& ctx_;
  std::string where_;
};

json stepJson(const LevelStep& s) {
  json out = {{"do", LevelStep::actionName(s.action)}};
  switch (s.action) {
    case Action::Mission:
      out["text"] = s.text;
      break;
    case Action::Arrow:
      out["to"] = codec::pathOf(s.object.get());
      break;
    case Action::Lead:
      out["animal"] = codec::pathOf(s.object.get());
      break;
    case Action::Follow: {
      FollowCamera* c = s.camera.get();
      out["camera"] = codec::pathOf(c ? &c->gameObject() : nullptr);
      if (s.object.id()) out["target"] = codec::pathOf(s.object.get());
      break;
    }
    case Action::Timer:
    case Action::HideArrow:
    case Action::CutScene:
      break;
    default:
      out["object"] = codec::pathOf(s.object.get());
  }
  if (s.component) out["component"] = s.component->name;
  for (auto [key, value] : {std::pair{"minutes", &s.minutes}, std::pair{"seconds", &s.seconds},
                            std::pair{"distance", &s.distance}, std::pair{"height", &s.height}}) {
    if (*value) out[key] = **value;
  }
  return out;
}

FieldInfo stepsField() {
  return stepListField(
      &LevelStart::steps,
      [](const json& v, std::size_t i, const FieldContext& ctx) {
        return StepReader(v, i, ctx).read();
      },
      stepJson,
      [](LevelStep& s, const CloneMap& m) {
        s.object = FieldCodec<ObjectRef>::clone(s.object, m);
        s.camera = FieldCodec<Ref<FollowCamera>>::clone(s.camera, m);
      });
}

}  // namespace

const char* LevelStep::actionName(Action a) {
  for (const ActionRules& r : actionRules()) {
    if (r.action == a) return r.name;
  }
  return "?";
}

void LevelStart::bind(TypeBuilder<LevelStart>& t) {
  t.custom(stepsField());
  t.field("controllerInParents", &LevelStart::controllerInParents);
}

}  // namespace hh
