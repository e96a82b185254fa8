/*
 * Describes a scripted run of one level as data: its mode and level, its steps, a set of named
 * whole numbers and the expected result. Each JSON step passes through RouteStepReader, which
 * fills in the action's defaults and rejects bad or missing keys, while stepJson turns a step into
 * JSON again. Fields needing their own checks are built with plainField. Routes are found by mode
 * name and level, and playedSteps can put the opening steps of another route, the one botRoute
 * picks, before this route's own.
 */
#include "flow/WalkthroughRoute.h"

#include <algorithm>
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "core/Engine.h"
#include "core/StepListField.h"
#include "core/StepReader.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"
#include "ui/Text.h"

namespace hh {

namespace {

using Action = RouteStep::Action;

// One row supplies an action's name, accepted keys and defaults to both the reader and actionName.
// A new action needs a row here and, if some of its keys are mandatory, a check in
// RouteStepReader::require.
struct ActionRules {
  Action action;
  const char* name;
  std::set<std::string> keys;  // besides "do" and "timeout"
  float within;                // default arrival radius
  float timeout;               // default real seconds before giving up (wait: beyond `seconds`)
};

const std::array<ActionRules, 6>& actionRules() {
  static const std::array<ActionRules, 6> rules{{
      {Action::Drive, "drive", {"to", "within", "speed", "stop", "body", "reverse"}, 3, 90},
      {Action::Walk, "walk", {"to", "within", "body"}, 1.5f, 90},
      {Action::Hold, "hold", {"control", "seconds"}, 0, 30},
      {Action::Tap, "tap", {"control"}, 0, 30},
      {Action::Wait, "wait", {"seconds", "until", "active"}, 0, 30},
      {Action::Key, "key", {"key", "seconds"}, 0, 30},
  }};
  return rules;
}

// Positions are mode rows: modeIndex and modeName convert by index, so the order must follow
// kModes. The static_assert in bind compares only the counts.
constexpr std::array<const char*, 6> kModeNames{"horse", "bear", "goat", "camel", "tiger", "dog"};

using Expect = WalkthroughRoute::Expect;
// Serves both directions, expectName for writing and expectField for reading, so the spellings
// cannot drift apart.
constexpr std::array<std::pair<Expect, const char*>, 4> kExpectNames{{
    {Expect::Won, "won"},
    {Expect::NotWon, "not won"},
    {Expect::Failed, "failed"},
    {Expect::TimeUp, "time up"},
}};

// Reads one step; every problem names the step, its action and the key.
class RouteStepReader {
 public:
  RouteStepReader(const json& j, std::size_t index, const FieldContext& ctx) : in_(j, index, ctx) {}

  // Reads the same fields for every action, so those a step does not give hold defaults. The
  // action comes first because its row supplies the defaults, and require comes last because it
  // judges the finished step.
  RouteStep read() {
    const ActionRules& rules = in_.action(
        actionRules(), "\"drive\", \"walk\", \"hold\", \"tap\", \"wait\" or \"key\"", {"timeout"});
    RouteStep s;
    s.action = rules.action;
    // The above-zero check applies to a value given in the data; the table's own default of 0
    // passes through for actions without a radius.
    s.within = number("within", rules.within);
    s.speed = number("speed", s.speed);
    s.seconds = in_.number("seconds", atLeastZero, "a number above 0").value_or(0);
    s.stop = flag("stop", true);
    s.reverse = flag("reverse", false);
    s.untilActive = flag("active", true);
    s.body = in_.object("body");
    s.control = in_.object("control");
    s.until = in_.object("until");
    s.key = text("key");
    target(s);
    // Needs `seconds` to be read already: a wait of 45 s defaults to 30 + 45 = 75 s, so it cannot
    // time out before its own duration is over. A given "timeout" replaces the whole sum.
    s.timeout = number("timeout", rules.timeout + s.seconds);
    require(s);
    return s;
  }

 private:
  static bool aboveZero(double v) { return v > 0; }
  static bool atLeastZero(double v) { return v >= 0; }

  float number(const char* key, float fallback) const {
    return in_.number(key, aboveZero, "a number above 0").value_or(fallback);
  }

  bool flag(const char* key, bool fallback) const {
    if (!in_.has(key)) return fallback;
    if (!in_.at(key).is_boolean()) in_.fail(std::string("'") + key + "' must be true or false");
    return in_.at(key).get<bool>();
  }

  // An absent key gives an empty string while a present but empty one fails, so for require and
  // stepJson an empty text means "not given".
  std::string text(const char* key) const {
    if (!in_.has(key)) return {};
    if (!in_.at(key).is_string() || in_.at(key).get<std::string>().empty()) {
      in_.fail(std::string("'") + key + "' must be a name such as \"W\"");
    }
    return in_.at(key).get<std::string>();
  }

  // An array is read as a point and anything else as an object reference, so at most one of
  // `toPoint` and `toObject` is set. With no "to" both stay unset, which require rejects only for
  // drive and walk.
  void target(RouteStep& s) const {
    if (!in_.has("to")) return;
    if (in_.at("to").is_array()) {
      try {
        s.toPoint = FieldCodec<Vec3>::fromJson(in_.at("to"), in_.context());
      } catch (const FieldError&) {
        // Replaces the codec's error, which covers points alone, with one naming both accepted
        // forms.
        in_.fail("'to' must be [x, y, z] or an object path");
      }
      return;
    }
    s.toObject = in_.object("to");
  }

  void require(const RouteStep& s) const {
    bool moves = s.action == Action::Drive || s.action == Action::Walk;
    if (moves && !s.toPoint && !s.toObject) in_.fail("'to' is required");
    if (s.action == Action::Walk && !s.body) in_.fail("'body' is required: what the stick moves");
    if ((s.action == Action::Hold || s.action == Action::Tap) && !s.control) {
      in_.fail("'control' is required");
    }
    if ((s.action == Action::Hold || s.action == Action::Key) && s.seconds <= 0) {
      in_.fail("'seconds' is required");
    }
    if (s.action == Action::Key && s.key.empty()) in_.fail("'key' is required");
    // A wait may have a duration, an object to watch or both; with neither it would have nothing
    // to wait for.
    if (s.action == Action::Wait && s.seconds <= 0 && !s.until) {
      in_.fail("'seconds' or 'until' is required");
    }
  }

  StepReader in_;
};

json stepJson(const RouteStep& s) {
  json out = {{"do", RouteStep::actionName(s.action)}};
  if (s.toPoint) FieldCodec<Vec3>::toJson(*s.toPoint, out["to"]);
  if (s.toObject.id()) out["to"] = codec::pathOf(s.toObject.get());
  for (auto [key, ref] : {std::pair{"body", &s.body}, std::pair{"control", &s.control},
                          std::pair{"until", &s.until}}) {
    if (ref->id()) out[key] = codec::pathOf(ref->get());
  }
  if (!s.key.empty()) out["key"] = s.key;
  out["within"] = s.within;
  out["speed"] = s.speed;
  out["stop"] = s.stop;
  if (s.reverse) out["reverse"] = true;
  out["active"] = s.untilActive;
  out["seconds"] = s.seconds;
  out["timeout"] = s.timeout;
  return out;
}

FieldInfo stepsField() {
  return stepListField(
      &WalkthroughRoute::steps,
      [](const json& v, std::size_t i, const FieldContext& ctx) {
        return RouteStepReader(v, i, ctx).read();
      },
      stepJson,
      [](RouteStep& s, const CloneMap& m) {
        // All four references of a step go through the clone map. A reference added to RouteStep
        // must join this list, or copies of a route would keep pointing at the source's object.
        for (ObjectRef* r : {&s.toObject, &s.body, &s.control, &s.until})
          *r = FieldCodec<ObjectRef>::clone(*r, m);
      });
}

// A field of the route read and written through `get` and `set`, and copied as it is.
template <auto Member>
FieldInfo plainField(const char* name, const char* typeName,
                     std::function<json(const WalkthroughRoute&)> get,
                     std::function<void(WalkthroughRoute&, const json&)> set) {
  FieldInfo f;
  f.name = name;
  f.typeName = typeName;
  // The cast is unchecked, so these fields may be used only on a WalkthroughRoute.
  f.get = [get](const Component& c) { return get(static_cast<const WalkthroughRoute&>(c)); };
  f.set = [set](Component& c, const json& v, const FieldContext&) {
    set(static_cast<WalkthroughRoute&>(c), v);
  };
  f.copy = [](const Component& from, Component& to, const CloneMap&) {
    // Assigns the member without using the clone map, so this helper suits only members that hold
    // no object references.
    static_cast<WalkthroughRoute&>(to).*Member = static_cast<const WalkthroughRoute&>(from).*Member;
  };
  return f;
}

FieldInfo expectField() {
  return plainField<&WalkthroughRoute::expect>(
      "expect", "string",
      [](const WalkthroughRoute& r) { return json(WalkthroughRoute::expectName(r.expect)); },
      [](WalkthroughRoute& r, const json& v) {
        // A value that is not a string matches no name and ends in the error below, as an unknown
        // name does.
        for (const auto& [value, name] : kExpectNames) {
          if (v.is_string() && v.get<std::string>() == name) {
            r.expect = value;
            return;
          }
        }
        throw FieldError("expected \"won\", \"not won\", \"failed\" or \"time up\", got " +
                         v.dump());
      });
}

FieldInfo storeField() {
  return plainField<&WalkthroughRoute::store>(
      "store", "object",
      [](const WalkthroughRoute& r) {
        // Starts as an object so that an empty store is written as {} and not as null.
        json out = json::object();
        for (const auto& [key, value] : r.store)
          out[key] = value;
        return out;
      },
      [](WalkthroughRoute& r, const json& v) {
        if (!v.is_object()) {
          throw FieldError("expected an object of key: whole number, got " + v.dump());
        }
        // Collected aside and moved in at the end, so a bad value halfway through leaves the old
        // store unchanged.
        std::vector<std::pair<std::string, int>> store;
        for (const auto& [key, value] : v.items()) {
          if (!value.is_number_integer()) {
            throw FieldError("'" + key + "' must be a whole number, got " + value.dump());
          }
          store.emplace_back(key, value.get<int>());
        }
        r.store = std::move(store);
      });
}

FieldInfo modeField() {
  return plainField<&WalkthroughRoute::mode>(
      "mode", "string", [](const WalkthroughRoute& r) { return json(r.mode); },
      [](WalkthroughRoute& r, const json& v) {
        // Checked through modeIndex, so a mode set from data has a row in kModeNames.
        if (!v.is_string() || WalkthroughRoute::modeIndex(v.get<std::string>()) < 0) {
          throw FieldError("expected one of horse, bear, goat, camel, tiger, dog, got " + v.dump());
        }
        r.mode = v.get<std::string>();
      });
}

}  // namespace

const char* WalkthroughRoute::expectName(Expect e) {
  for (const auto& [value, name] : kExpectNames) {
    if (value == e) return name;
  }
  return "?";
}

const char* RouteStep::actionName(Action a) {
  for (const ActionRules& r : actionRules()) {
    if (r.action == a) return r.name;
  }
  return "?";
}

// Walks all the engine's objects on each call and returns matches in that order. An index outside
// the table becomes "?", a name modeField refuses, so it finds no route whose mode was read from
// data.
std::vector<WalkthroughRoute*> WalkthroughRoute::forLevel(const Engine& engine, int mode,
                                                          int level) {
  std::vector<WalkthroughRoute*> found;
  engine.forEachObject([&](GameObject& o) {
    for (WalkthroughRoute* r : o.getComponents<WalkthroughRoute>()) {
      if (r->level == level && r->mode == modeName(mode)) found.push_back(r);
    }
  });
  return found;
}

// The first match that is not a wrong way wins, so with several candidates the engine's object
// order decides. Returns null when there is none.
WalkthroughRoute* WalkthroughRoute::botRoute(const Engine& engine, int mode, int level) {
  for (WalkthroughRoute* r : forLevel(engine, mode, level)) {
    if (!r->isWrongWay()) return r;
  }
  return nullptr;
}

// Returns -1 for an unknown name; callers must test for that before using the result as a row.
int WalkthroughRoute::modeIndex(std::string_view name) {
  for (std::size_t i = 0; i < kModeNames.size(); ++i) {
    if (name == kModeNames[i]) return static_cast<int>(i);
  }
  return -1;
}

// Joins the first `botSteps` steps of the bot's route to this route's own: 3 of the bot's and 2
// here give 5. On failure the result is empty and `why` holds the reason; on success `why` is left
// untouched. An empty result alone does not prove failure, since a route without steps and with
// `botSteps` 0 gives one too.
std::vector<RouteStep> WalkthroughRoute::playedSteps(const Engine& engine, std::string& why) const {
  if (botSteps == 0) return steps;
  int row = modeIndex(mode);
  const WalkthroughRoute* bot = row < 0 ? nullptr : botRoute(engine, row, level);
  // Clamped before the cast because a negative count would wrap to a huge unsigned one; the test
  // below still rejects it by its sign.
  std::size_t wanted = static_cast<std::size_t>(std::max(botSteps, 0));
  if (botSteps < 0 || !bot || bot->steps.size() < wanted) {
    why = "'botSteps' is " + std::to_string(botSteps) + " but the bot's route has " +
          std::to_string(bot ? bot->steps.size() : 0) + " steps";
    return {};
  }
  // Takes the bot's listed steps and not its playedSteps, so a `botSteps` set on that route has no
  // effect here. The size check above keeps the end iterator in range.
  std::vector<RouteStep> out(bot->steps.begin(), bot->steps.begin() + botSteps);
  out.insert(out.end(), steps.begin(), steps.end());
  return out;
}

const char* WalkthroughRoute::modeName(int index) {
  return index >= 0 && index < static_cast<int>(kModeNames.size()) ? kModeNames[index] : "?";
}

void WalkthroughRoute::bind(TypeBuilder<WalkthroughRoute>& t) {
  static_assert(kModeNames.size() == kModes.size(), "one walkthrough name per mode row");
  t.custom(modeField());
  t.field("level", &WalkthroughRoute::level);
  t.field("timer", &WalkthroughRoute::timer);
  t.field("finish", &WalkthroughRoute::finish);
  t.custom(stepsField());
  t.field("wrongWay", &WalkthroughRoute::wrongWay);
  t.field("botSteps", &WalkthroughRoute::botSteps);
  t.custom(expectField());
  t.custom(storeField());
}

}  // namespace hh
