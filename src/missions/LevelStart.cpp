/*
 * Reads a level's start steps from JSON, checks them, and writes them back in the same form. One
 * table ties each action to its name and permitted keys; readStep uses it to recognise a step and
 * then fills only the fields that action needs, while stepJson does the reverse. stepsField joins
 * the two with a clone function into the field that LevelStart binds. Nothing is carried out here:
 * the steps are only data.
 */
#include "missions/LevelStart.h"

#include <array>
#include <nlohmann/json.hpp>
#include <set>

#include "core/StepListField.h"
#include "core/StepReader.h"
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

// A new action needs a row here and a larger count, then a case in readStep and stepJson unless it
// takes just an `object`. A count above the number of rows would leave an entry with a null name,
// which actionNames cannot append.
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

// Builds the text for error messages, as in "one of mission, timer, show", so it follows the table
// by itself.
std::string actionNames() {
  std::string names;
  for (const ActionRules& r : actionRules())
    names += std::string(names.empty() ? "" : ", ") + r.name;
  return "one of " + names;
}

// Both ends are allowed. NaN fails the comparisons and so is refused as well.
bool fromZeroToAMillion(double v) {
  return v >= 0 && v <= 1e6;
}

const TypeInfo* component(const StepReader& in) {
  // A missing key and a value that is not a string both become an empty name, so they end in the
  // same message as an unknown type.
  std::string name = in.has("component") && in.at("component").is_string()
                         ? in.at("component").get<std::string>()
                         : "";
  const TypeInfo* type = name.empty() ? nullptr : TypeRegistry::global().find(name);
  if (!type) in.fail("'component' must be a registered type, such as \"Animator\"");
  return type;
}

// Reads one step; every problem names the step, its action and the key.
LevelStep readStep(const json& j, std::size_t index, const FieldContext& ctx) {
  StepReader in(j, index, ctx);
  LevelStep s;
  s.action = in.action(actionRules(), actionNames()).action;
  auto number = [&](const char* key) {
    return in.number(key, fromZeroToAMillion, "a number from 0 to 1000000");
  };
  switch (s.action) {
    case Action::Mission:
      if (!in.has("text") || !in.at("text").is_string()) in.fail("'text' is required: a text");
      s.text = in.at("text").get<std::string>();
      break;
    case Action::Timer:
      // Either key may be left out but not both. The test is for presence, not value, so a step
      // with only "minutes": 0 is accepted.
      s.minutes = number("minutes");
      s.seconds = number("seconds");
      if (!s.minutes && !s.seconds) in.fail("'minutes' or 'seconds' is required");
      break;
    case Action::Enable:
    case Action::Disable:
      s.object = in.object("object", true);
      s.component = component(in);
      break;
    case Action::Follow:
      if (!in.has("camera")) in.fail("'camera' is required: the path of a FollowCamera");
      s.camera = in.component<FollowCamera>("camera");
      // Unlike the other objects this one is not marked as required: a follow step may just set
      // distance or height.
      s.object = in.object("target");
      s.distance = number("distance");
      s.height = number("height");
      break;
    case Action::Arrow:
      s.object = in.object("to", true);
      break;
    case Action::Lead:
      s.object = in.object("animal", true);
      break;
    case Action::HideArrow:
    case Action::CutScene:
      break;
    // Show, hide, kinematic, free and detach, which need only their object.
    default:
      s.object = in.object("object", true);
  }
  return s;
}

// Must mirror readStep key by key, or a saved scene would not load again.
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
      // Tests the stored id rather than the live object, so a target that was never given is left
      // out instead of being written as an empty reference.
      if (s.object.id()) out["target"] = codec::pathOf(s.object.get());
      break;
    }
    // The timer's values are optional numbers, so the loop below writes them.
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
    // Tests whether the value was given: a distance of 0 is written, an unset one is not.
    if (*value) out[key] = **value;
  }
  return out;
}

FieldInfo stepsField() {
  return stepListField(&LevelStart::steps, readStep, stepJson, [](LevelStep& s, const CloneMap& m) {
    // A copied level must point at its own copies, so both references go through the clone map;
    // the other members are plain values or a shared type pointer.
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
  // The steps need the custom reader and writer above, while the flag is an ordinary field.
  t.custom(stepsField());
  t.field("controllerInParents", &LevelStart::controllerInParents);
}

}  // namespace hh
