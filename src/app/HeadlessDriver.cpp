/*
 * Plays the game from JSON commands, one per line. run reads a line, answer checks its nesting and
 * parses it, and execute looks the handler up by name and merges its result after "ok": true; an
 * error thrown on the way becomes "ok": false with its message. Handlers that work on an object
 * share select to find it. The step, wait and until commands advance the game through runFrames,
 * which stops at a fatal scene error so that run can end with status 65.
 */
#include "app/HeadlessDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <optional>

#include "app/AdsCommand.h"
#include "app/GameApp.h"
#include "core/Log.h"
#include "core/TypeRegistry.h"
#include "scene/JsonText.h"
#include "scene/SceneManager.h"
#include "ui/Button.h"

namespace hh {

using json = nlohmann::json;

namespace {

// Deeper than any command needs; refused before parsing, since every later step over a JSON value
// (copies, dumps, messages) recurses once per level.
constexpr int kMaxNesting = 64;
// Positions and rotations far beyond any scene, but still finite as floats.
constexpr double kMaxCoordinate = 1e9;
// The most frames one command runs (`step`, `wait`, `until`): a few seconds of the machine's
// time, so no single line keeps the driver from reading the next for long.
constexpr long kMaxFramesPerCommand = 1'000'000;

// [SECTION] Argument helpers

const json& need(const json& c, const char* key) {
  // The reference points into `c` and must not outlive it. A key that holds null counts as present
  // here; the typed helpers below refuse it by its type.
  if (!c.contains(key)) throw CommandError(std::string("missing argument \"") + key + "\"");
  return c[key];
}

std::string needString(const json& c, const char* key) {
  const json& v = need(c, key);
  if (!v.is_string() || v.get<std::string>().empty()) {
    throw CommandError(std::string("\"") + key + "\" must be a non-empty string");
  }
  return v.get<std::string>();
}

bool needBool(const json& c, const char* key) {
  const json& v = need(c, key);
  if (!v.is_boolean()) throw CommandError(std::string("\"") + key + "\" must be true or false");
  return v.get<bool>();
}

double needNumber(const json& c, const char* key) {
  const json& v = need(c, key);
  if (!v.is_number()) throw CommandError(std::string("\"") + key + "\" must be a number");
  return v.get<double>();
}

bool optionalBool(const json& c, const char* key, bool fallback) {
  return c.contains(key) ? needBool(c, key) : fallback;
}

// The fallback is returned unchecked, so a caller can pass -1 to mean "not given", a value no
// command can send because the range starts at 0. A number written as 2.0 is refused, since JSON
// parsing stores it as a float.
long optionalCount(const json& c, const char* key, long fallback, long max) {
  if (!c.contains(key)) return fallback;
  const json& v = c[key];
  std::optional<std::int64_t> n =
      v.is_number_integer() ? codec::wholeNumber(v, 0, max) : std::nullopt;
  if (!n) {
    throw CommandError(std::string("\"") + key + "\" must be a whole number from 0 to " +
                       std::to_string(max));
  }
  return static_cast<long>(*n);
}

Vec3 needVec3(const json& c, const char* key) {
  const json& v = need(c, key);
  // `ok` guards each step: elements are read only once the shape is known to be three long, and
  // the loop ends at the first bad one.
  bool ok = v.is_array() && v.size() == 3;
  for (std::size_t i = 0; ok && i < 3; ++i)
    ok = v[i].is_number() && std::abs(v[i].get<double>()) <= kMaxCoordinate;
  if (!ok) {
    throw CommandError(std::string("\"") + key + "\" must be [x, y, z], each within " +
                       std::to_string(static_cast<long>(kMaxCoordinate)));
  }
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// How deep `line` nests arrays and objects, counting outside strings only; stops counting past
// `limit`, so a hostile line costs one pass and no stack.
int nestingDepth(std::string_view line, int limit) {
  // For [{"a": "]"}] the result is 2, as the bracket inside the string is not counted.
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  // Ends as soon as `deepest` is one past the limit, which is all the caller tests for: with a
  // limit of 64, the 65th open bracket stops the scan.
  for (std::size_t i = 0; i < line.size() && deepest <= limit; ++i) {
    const char ch = line[i];
    if (inString) {
      if (ch == '\\') {
        // Steps over the escaped character, so that an escaped quote does not end the string.
        ++i;
      } else if (ch == '"') {
        inString = false;
      }
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (ch == ']' || ch == '}') {
      // Stray closing brackets can take the depth below zero; such a line is not valid JSON, and
      // the parser refuses it afterwards.
      --depth;
    }
  }
  return deepest;
}

// Rounded so that responses read well; the same on every run.
double tidy(float v) {
  // Four decimals: 1.23456 becomes 1.2346, while -0.00001 rounds to a negative zero that the next
  // line clears.
  double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
  return r == 0 ? 0.0 : r;  // no "-0.0"
}
json vec(Vec3 v) {
  return json::array({tidy(v.x), tidy(v.y), tidy(v.z)});
}
// Clock times to the microsecond: a sum of frame lengths carries rounding noise in its last
// digits (7.999999999999977 for 480 frames), which would hide a real change among noise.
double tidyTime(double seconds) {
  return std::round(seconds * 1e6) / 1e6;
}

json prefJson(const PrefValue& v) {
  return std::holds_alternative<std::string>(v) ? json(std::get<std::string>(v))
                                                : json(std::get<std::int32_t>(v));
}

// Compares numbers by value with a small absolute tolerance, so 1 equals 1.0, and a float field
// holding 0.1 (0.10000000149 as a double) matches a script's 0.1. Other values, including arrays
// and objects, must be equal exactly.
bool sameValue(const json& a, const json& b) {
  if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) < 1e-6;
  return a == b;
}

// Turns an unknown name into a CommandError, so callers can use the result without a null check.
const TypeInfo& typeNamed(const std::string& name) {
  const TypeInfo* t = TypeRegistry::global().find(name);
  if (!t) throw CommandError("unknown component type '" + name + "'");
  return *t;
}

}  // namespace

// [SECTION] Set-up and the command loop

HeadlessDriver::HeadlessDriver(GameApp& app, double frameDt) : app_(app), frameDt_(frameDt) {
  // Wraps a member function as a handler. The lambda keeps `this`, so the driver must stay at the
  // same address for as long as its commands can run.
  auto bindCmd = [this](const char* name, json (HeadlessDriver::*fn)(const json&)) {
    commands_[name] = [this, fn](const json& c) { return (this->*fn)(c); };
  };
  bindCmd("boot", &HeadlessDriver::boot);
  bindCmd("load", &HeadlessDriver::load);
  bindCmd("step", &HeadlessDriver::step);
  bindCmd("wait", &HeadlessDriver::wait);
  bindCmd("until", &HeadlessDriver::until);
  bindCmd("call", &HeadlessDriver::call);
  bindCmd("axis", &HeadlessDriver::axis);
  bindCmd("key", &HeadlessDriver::key);
  bindCmd("touch", &HeadlessDriver::touch);
  bindCmd("mouse", &HeadlessDriver::mouse);
  bindCmd("prefs", &HeadlessDriver::prefs);
  bindCmd("get", &HeadlessDriver::get);
  bindCmd("set", &HeadlessDriver::set);
  bindCmd("find", &HeadlessDriver::find);
  bindCmd("state", &HeadlessDriver::state);
  bindCmd("log", &HeadlessDriver::log);
  bindCmd("events", &HeadlessDriver::events);
  bindCmd("device", &HeadlessDriver::device);
  // The three commands share one method; the number picks the part of the tap: 0 is press, release
  // and click together, 1 the press alone, 2 the release alone.
  commands_["click"] = [this](const json& c) { return click(c, 0); };
  commands_["press"] = [this](const json& c) { return click(c, 1); };
  commands_["release"] = [this](const json& c) { return click(c, 2); };
  commands_["quit"] = [this](const json&) {
    quit_ = true;
    // The run ends either way; what it could not save is never answered as a clean end.
    const Preferences& prefs = app_.engine().prefs();
    if (const std::size_t unsaved = prefs.unsavedCount()) {
      throw CommandError(std::to_string(unsaved) + " of the game's writes are not saved (" +
                         prefs.unsaved().value_or("") + ")");
    }
    return json::object();
  };
  addAdsCommand(*this, app_);
  commands_["screenshot"] = [](const json&) -> json {
    // Registered so that a script written for the window learns the reason instead of "unknown
    // command".
    throw CommandError("screenshots need the windowed build; this run is headless");
  };
}

void HeadlessDriver::addCommand(const std::string& name, Handler handler) {
  // Assigns, so a handler already registered under the same name is replaced.
  commands_[name] = std::move(handler);
}

nlohmann::ordered_json HeadlessDriver::execute(const json& command) {
  nlohmann::ordered_json response;
  try {
    // Each test guards the next: reading a key of a const object requires that the key is there.
    if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) {
      throw CommandError("a command is an object {\"cmd\": NAME, ...}");
    }
    std::string name = command["cmd"].get<std::string>();
    auto it = commands_.find(name);
    if (it == commands_.end()) throw CommandError("unknown command '" + name + "'");
    // Copied into the response only after the handler has returned, so "ok" is written for
    // finished commands alone. The result's keys follow "ok" in alphabetical order, since plain
    // json sorts them and the ordered response keeps the order of insertion.
    json result = it->second(command);
    response["ok"] = true;
    for (auto& [k, v] : result.items())
      response[k] = v;
  } catch (const CommandError& e) {
    response = {{"ok", false}, {"error", e.what()}};
  } catch (const FieldError& e) {
    response = {{"ok", false}, {"error", e.what()}};
  } catch (const DataError& e) {
    response = {{"ok", false}, {"error", e.what()}};
  } catch (const json::exception& e) {
    // Every argument is checked before use; this is the net for one that slipped through.
    response = {{"ok", false},
                {"error", std::string("an argument has the wrong type: ") + e.what()}};
  }
  return response;
}

int HeadlessDriver::run(std::istream& in, std::ostream& out) {
  std::string line;
  // quit_ is tested before reading, so lines after "quit" stay unread in the stream.
  while (!quit_ && std::getline(in, line)) {
    std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    // Flushed after each answer, because a program on the other end of a pipe may wait for it
    // before sending the next command.
    out << answer(line) << '\n' << std::flush;
    // Looked at after the answer is written, so the command that met the bad data still gets its
    // response before the run ends.
    if (const auto& fatal = app_.engine().scenes().fatalError()) {
      std::cerr << "herdhaul: malformed game data: " << *fatal << '\n';
      return 65;
    }
  }
  return 0;
}

std::string HeadlessDriver::answer(std::string_view line) {
  nlohmann::ordered_json response;
  if (nestingDepth(line, kMaxNesting) > kMaxNesting) {
    response = {
        {"ok", false},
        {"error", "the command nests deeper than " + std::to_string(kMaxNesting) + " levels"}};
  } else if (json command = json::parse(line, nullptr, false); command.is_discarded()) {
    response = {{"ok", false}, {"error", "malformed JSON"}};
  } else {
    response = execute(command);
  }
  // Stored strings and scene texts may hold any bytes; the answer is valid UTF-8 all the same.
  return response.dump(-1, ' ', false, json::error_handler_t::replace);
}

// [SECTION] Selecting objects

HeadlessDriver::Target HeadlessDriver::select(const json& c) const {
  // With a path, "nth" counts the matching components on that one object; without it, matches
  // across the whole scene in the order forEachObject visits them. Counting starts at 0. With a
  // path alone the target has no component, so callers that need one must check or insist on
  // "component" beforehand.
  bool hasPath = c.contains("path"), hasType = c.contains("component");
  if (!hasPath && !hasType) throw CommandError("the command needs a \"path\" or a \"component\"");
  long nth = optionalCount(c, "nth", 0, 1 << 20);
  Target t;
  if (hasPath) {
    std::string path = needString(c, "path");
    t.object = app_.engine().findPath(path);
    if (!t.object) throw CommandError("no object at path '" + path + "'");
    if (!hasType) return t;
    const TypeInfo& type = typeNamed(needString(c, "component"));
    long seen = 0;
    for (const auto& comp : t.object->components()) {
      // The count moves on for matching components only: with nth 1, the list Button, Image,
      // Button gives the third entry. isA is asked rather than equality, so the lookup goes by the
      // type's own notion of kinship.
      if (comp->type().isA(type) && seen++ == nth) t.component = comp.get();
    }
    if (!t.component) {
      throw CommandError("object '" + path + "' has no " + type.name +
                         (nth ? " number " + std::to_string(nth) : ""));
    }
    return t;
  }
  const TypeInfo& type = typeNamed(needString(c, "component"));
  long seen = 0;
  app_.engine().forEachObject([&](GameObject& o) {
    for (const auto& comp : o.components()) {
      // Once a component is held, the first test skips the remaining ones for the rest of the
      // traversal.
      if (!t.component && comp->type().isA(type) && seen++ == nth) {
        t.object = &o;
        t.component = comp.get();
      }
    }
  });
  if (!t.component) {
    throw CommandError("no " + type.name + " number " + std::to_string(nth) + " in the scene");
  }
  return t;
}

json HeadlessDriver::objectState(const GameObject& o) const {
  return {{"active", o.activeSelf()},
          {"activeInHierarchy", o.activeInHierarchy()},
          {"tag", o.tag()},
          {"name", o.name()},
          {"path", o.path()},
          {"position", vec(o.transform().position())},
          {"rotation", vec(o.transform().eulerAngles())}};
}

json HeadlessDriver::fieldValue(const Component& c, const std::string& name) const {
  const FieldInfo* f = c.type().field(name);
  if (!f) throw CommandError("'" + c.type().name + "' has no field '" + name + "'");
  // A reference field that can list its targets is answered with the state of each object, or null
  // where the reference is empty. Other fields go through their plain getter.
  if (!f->isReference || !f->targets) return f->get(c);
  json out = json::array();
  for (GameObject* target : f->targets(c)) {
    out.push_back(target ? objectState(*target) : json(nullptr));
  }
  // A field that is not an array answers with its single entry. This needs `targets` to give at
  // least one entry, null included, since front() must not be called on an empty array.
  return f->isArray ? out : out.front();
}

void HeadlessDriver::requireBooted() const {
  if (app_.engine().scenes().activeSceneIndex() < 0) {
    throw CommandError("nothing is loaded yet: send \"boot\" or \"load\" first");
  }
}

// [SECTION] Commands

json HeadlessDriver::boot(const json&) {
  // Only GameApp::boot sets the flag, so "boot" is still accepted after a "load".
  if (app_.booted()) throw CommandError("the game has already booted");
  app_.boot();
  return {{"scene", app_.engine().scenes().activeSceneName()}};
}

json HeadlessDriver::load(const json& c) {
  SceneManager& scenes = app_.engine().scenes();
  int index;
  if (c.contains("scene")) {
    std::string name = needString(c, "scene");
    index = scenes.indexOf(name);
    if (index < 0) throw CommandError("scene '" + name + "' is not in the build list");
  } else {
    // -1 marks a command that gave neither key; the range test below turns it down together with
    // an index past the end of the build list.
    index = static_cast<int>(optionalCount(c, "index", -1, 1000));
    if (index < 0 || index >= static_cast<int>(scenes.buildList().size())) {
      throw CommandError("the command needs a \"scene\" name or an \"index\" in the build list");
    }
  }
  scenes.loadNow(index);
  return {{"scene", scenes.activeSceneName()}};
}

void HeadlessDriver::runFrames(long frames) {
  for (long i = 0; i < frames; ++i) {
    app_.engine().runFrame(frameDt_);
    // Stops in the middle of the count, because further frames would run on a scene whose data
    // failed to load.
    if (app_.engine().scenes().fatalError()) return;
  }
}

json HeadlessDriver::clock() const {
  const Time& t = app_.engine().time();
  return {{"frame", t.frame}, {"time", tidyTime(t.time)}};
}

json HeadlessDriver::step(const json& c) {
  // A count of 0 is allowed and just reads the clock.
  runFrames(optionalCount(c, "frames", 1, kMaxFramesPerCommand));
  return clock();
}

json HeadlessDriver::wait(const json& c) {
  double seconds = needNumber(c, "seconds");
  if (!(seconds >= 0) || seconds > 86400) throw CommandError("\"seconds\" must be 0 to 86400");
  // Refused before the first frame rather than cut short. At 1/60 s per frame the limit is about
  // 16,666 seconds, so 20000 is refused here although it is below 86400.
  if (seconds / frameDt_ > static_cast<double>(kMaxFramesPerCommand)) {
    throw CommandError("\"seconds\" would run more than " + std::to_string(kMaxFramesPerCommand) +
                       " frames at this frame length");
  }
  // The nanosecond taken off absorbs the rounding of summed frame lengths. After 480 frames of
  // 1/60 s the clock may read 7.999999999999977; without the margin a wait of 8 seconds would run
  // one frame more.
  double end = app_.engine().time().unscaledTime + seconds - 1e-9;
  while (app_.engine().time().unscaledTime < end && !app_.engine().scenes().fatalError()) {
    runFrames(1);
  }
  return clock();
}

json HeadlessDriver::until(const json& c) {
  bool byActive = c.contains("active");
  if (!byActive && !(c.contains("field") && c.contains("equals"))) {
    throw CommandError("\"until\" needs \"active\", or \"field\" and \"equals\"");
  }
  bool wantActive = byActive ? needBool(c, "active") : false;
  // When both forms are given, "active" wins and the field is not looked at.
  std::string field = byActive ? "" : needString(c, "field");
  if (!byActive && !c.contains("component")) throw CommandError("\"field\" needs a \"component\"");
  double timeout = c.contains("timeout") ? needNumber(c, "timeout") : 30.0;
  if (!(timeout >= 0) || timeout > 86400) throw CommandError("\"timeout\" must be 0 to 86400");
  if (c.contains("component")) typeNamed(needString(c, "component"));  // typos fail at once
  auto holds = [&]() {
    try {
      // Selected afresh for every check, since objects can appear or be destroyed between frames
      // and a pointer kept from an earlier frame could dangle.
      Target t = select(c);
      if (byActive) return t.object->activeInHierarchy() == wantActive;
      return sameValue(fieldValue(*t.component, field), c["equals"]);
    } catch (const CommandError&) {
      // An object or field that cannot be found reads as "not true yet", so a wrong path ends in
      // the timeout error.
      return false;  // not there yet
    }
  };
  double end = app_.engine().time().unscaledTime + timeout - 1e-9;
  // The condition is tested before the first frame, so one that already holds runs none, and again
  // after the last, so a change in the final frame still counts. A timeout of 0 tests once without
  // advancing the game.
  for (long frames = 0; !holds(); ++frames) {
    if (app_.engine().time().unscaledTime >= end || app_.engine().scenes().fatalError() ||
        frames >= kMaxFramesPerCommand) {
      throw CommandError("timeout");
    }
    runFrames(1);
  }
  return clock();
}

GameObject* HeadlessDriver::clickTarget(const json& c) const {
  // "bound" finds a button by what it does instead of where it is: the first active, interactable
  // one bound to that call with that argument. A missing "arg" is compared as null. Otherwise
  // select finds the object, and each reason it cannot be clicked has its own message.
  if (c.contains("bound")) {
    std::string call = needString(c, "bound");
    json arg = c.value("arg", json());
    GameObject* found = nullptr;
    app_.engine().forEachObject([&](GameObject& o) {
      // Keeps the first object found; the later visits return at once.
      if (found || !o.activeInHierarchy()) return;
      for (Button* b : o.getComponents<Button>()) {
        if (b->interactable && b->binds(call, arg)) found = &o;
      }
    });
    if (!found) throw CommandError("no active interactable button is bound to '" + call + "'");
    return found;
  }
  GameObject* o = select(c).object;
  if (!o->getComponent<Button>()) throw CommandError("object '" + o->path() + "' has no Button");
  if (!o->activeInHierarchy()) throw CommandError("button '" + o->path() + "' is not active");
  if (!o->getComponent<Button>()->interactable) {
    throw CommandError("button '" + o->path() + "' is not interactable");
  }
  return o;
}

json HeadlessDriver::click(const json& c, int kind) {
  GameObject* o = clickTarget(c);
  Button* b = o->getComponent<Button>();
  // The object may carry several buttons, so the one bound to the call is looked up again here;
  // getComponent alone could give another.
  if (c.contains("bound")) {
    for (Button* each : o->getComponents<Button>()) {
      if (each->binds(c["bound"].get<std::string>(), c.value("arg", json()))) b = each;
    }
  }
  // Read before the button acts, since what it triggers may rename, move or destroy the object.
  std::string path = o->path();
  if (kind == 0) {
    // The calls follow the order of a real tap: down, up, then the click.
    b->press();
    b->release();
    b->click();
  } else if (kind == 1) {
    b->press();
  } else {
    b->release();
  }
  return {{"path", path}};
}

json HeadlessDriver::call(const json& c) {
  // Required up front, because select accepts a path alone and would leave the component null for
  // the lines below.
  if (!c.contains("component")) throw CommandError("\"call\" needs a \"component\"");
  Target t = select(c);
  std::string opName = needString(c, "op");
  const OpInfo* op = t.component->type().op(opName);
  if (!op)
    throw CommandError("'" + t.component->type().name + "' has no operation '" + opName + "'");
  json arg = c.value("arg", json());
  // The argument has to agree with the operation's declaration both ways. An explicit null counts
  // as no argument.
  if (op->arg == ArgKind::None && !arg.is_null()) {
    throw CommandError("operation '" + opName + "' takes no argument");
  }
  if (op->arg != ArgKind::None && arg.is_null()) {
    throw CommandError("operation '" + opName + "' needs an \"arg\"");
  }
  json result = op->invoke(*t.component, arg);
  // An operation without a result answers with "ok" alone, not with a null "result".
  if (result.is_null()) return json::object();
  return {{"result", result}};
}

json HeadlessDriver::axis(const json& c) {
  std::string name = needString(c, "name");
  if (name != "Horizontal" && name != "Vertical" && name != "run") {
    throw CommandError("axis must be \"Horizontal\", \"Vertical\" or \"run\", not '" + name + "'");
  }
  double value = needNumber(c, "value");
  if (!(value >= -1 && value <= 1)) throw CommandError("an axis value lies in -1..1");
  app_.engine().input().setAxis(name, static_cast<float>(value));
  return json::object();
}

json HeadlessDriver::key(const json& c) {
  std::string k = needString(c, "key");
  Input& input = app_.engine().input();
  // Three cases: "hold" false lets the key go, true presses it and keeps it down, and without
  // "hold" the key is pressed with holding off.
  if (c.contains("hold") && !needBool(c, "hold")) {
    input.releaseKey(k);
  } else {
    input.pressKey(k, optionalBool(c, "hold", false));
  }
  return json::object();
}

json HeadlessDriver::touch(const json& c) {
  // Makes the count mandatory; optionalCount by itself would take a missing one as 0 and lift the
  // fingers.
  need(c, "count");
  app_.engine().input().setTouchCount(static_cast<int>(optionalCount(c, "count", 0, 10)));
  return json::object();
}

json HeadlessDriver::mouse(const json& c) {
  app_.engine().input().setMouseButton(needBool(c, "down"));
  return json::object();
}

namespace {
// A `prefs` "set" value as the store takes it, or nullopt when it is neither a 32-bit integer nor
// a string (an unsigned 2^64-1 is no -1).
std::optional<PrefValue> prefValueOf(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (!v.is_number_integer()) return std::nullopt;
  auto n = codec::wholeNumber(v, INT32_MIN, INT32_MAX);
  if (!n) return std::nullopt;
  return static_cast<std::int32_t>(*n);
}
}  // namespace

json HeadlessDriver::prefs(const json& c) {
  Preferences& p = app_.engine().prefs();
  const bool dump = optionalBool(c, "dump", false);
  const bool unsaved = optionalBool(c, "unsaved", false);
  if (!c.contains("set") && !c.contains("get") && !dump && !unsaved) {
    throw CommandError("\"prefs\" needs \"set\", \"get\", \"dump\" or \"unsaved\"");
  }
  // Collected in full before anything is written, so one bad value, or a malformed "get" in the
  // same command, leaves the store as it was.
  std::map<std::string, PrefValue> writes;
  if (c.contains("set")) {
    const json& s = c["set"];
    if (!s.is_object()) throw CommandError("\"set\" maps keys to integers or strings");
    for (const auto& [k, v] : s.items()) {
      std::optional<PrefValue> value = prefValueOf(v);
      if (!value) {
        throw CommandError("\"set\": preference '" + k +
                           "' must be a 32-bit integer or a string, not " + codec::excerpt(v));
      }
      writes.emplace(k, std::move(*value));
    }
  }
  if (c.contains("get")) {
    const json& g = c["get"];
    if (!g.is_array() ||
        !std::all_of(g.begin(), g.end(), [](const json& k) { return k.is_string(); })) {
      throw CommandError("\"get\" is an array of keys");
    }
  }
  if (!writes.empty()) {
    if (auto error = p.setAll(writes)) throw CommandError("\"set\": " + *error);
  }
  json values = json::object();
  // Taken after the writes, so "get" and "dump" in the same command see the new values.
  auto stored = p.dump();
  for (const json& k : c.value("get", json::array())) {
    auto it = stored.find(k.get<std::string>());
    // A key that is not stored answers 0, the same as a stored 0; "dump" tells them apart, as it
    // lists stored keys only.
    values[k.get<std::string>()] = it == stored.end() ? json(0) : prefJson(it->second);
  }
  if (dump) {
    for (const auto& [k, v] : stored)
      values[k] = prefJson(v);
  }
  json answer = {{"values", values}};
  // Counted after this command's own writes, so it covers them too.
  if (unsaved) answer["unsaved"] = p.unsavedCount();
  return answer;
}

json HeadlessDriver::get(const json& c) {
  Target t = select(c);
  json out = objectState(*t.object);
  // These two keys appear only when a component was selected. The demo's summary relies on that:
  // it prints a position only when "type" is absent.
  if (t.component) {
    out["enabled"] = t.component->enabled();
    out["type"] = t.component->type().name;
  }
  if (c.contains("field")) {
    if (!t.component) throw CommandError("\"field\" needs a \"component\"");
    out["value"] = fieldValue(*t.component, needString(c, "field"));
  }
  return out;
}

json HeadlessDriver::set(const json& c) {
  Target t = select(c);
  // With "field" the command writes that field and returns; "active", "position" and "rotation"
  // are then not read.
  if (c.contains("field")) {
    if (!t.component) throw CommandError("\"field\" needs a \"component\"");
    std::string name = needString(c, "field");
    const FieldInfo* f = t.component->type().field(name);
    if (!f) throw CommandError("'" + t.component->type().name + "' has no field '" + name + "'");
    if (!f->writable) throw CommandError("field '" + name + "' is read-only");
    FieldContext ctx;
    Engine& engine = app_.engine();
    // Lets a reference field be given as an object path. A path that is not a string makes get
    // throw a JSON exception, which execute turns into a failed response.
    ctx.resolve = [&engine](const json& path) { return engine.findPath(path.get<std::string>()); };
    f->set(*t.component, need(c, "value"), ctx);
    return json::object();
  }
  bool any = false;
  std::optional<bool> active;
  std::optional<Vec3> position, rotation;
  // All three are read and checked before the first is applied, so a bad rotation leaves the
  // position untouched.
  if (c.contains("active")) active = needBool(c, "active");
  if (c.contains("position")) position = needVec3(c, "position");
  if (c.contains("rotation")) rotation = needVec3(c, "rotation");
  any = active || position || rotation;
  if (!any) throw CommandError("\"set\" needs \"active\", \"position\", \"rotation\" or a field");
  if (position) t.object->transform().setPosition(*position);
  if (rotation) t.object->transform().setEulerAngles(*rotation);
  // Comes last, so that whatever runs on activation finds the object already in its new place.
  if (active) t.object->setActive(*active);
  return json::object();
}

json HeadlessDriver::find(const json& c) {
  json paths = json::array();
  // The first key present decides, in the order name, tag, component; the others are ignored. No
  // match gives an empty list, not an error.
  std::function<bool(GameObject&)> match;
  if (c.contains("name")) {
    std::string name = needString(c, "name");
    // Captured by copy, since the local string is gone by the time the traversal below calls the
    // lambda.
    match = [name](GameObject& o) { return o.name() == name; };
  } else if (c.contains("tag")) {
    std::string tag = needString(c, "tag");
    match = [tag](GameObject& o) { return o.tag() == tag; };
  } else if (c.contains("component")) {
    const TypeInfo* type = &typeNamed(needString(c, "component"));
    match = [type](GameObject& o) { return o.getComponent(*type) != nullptr; };
  } else {
    throw CommandError("\"find\" needs a \"name\", \"tag\" or \"component\"");
  }
  app_.engine().forEachObject([&](GameObject& o) {
    if (match(o)) paths.push_back(o.path());
  });
  return {{"paths", paths}};
}

json HeadlessDriver::state(const json&) {
  Engine& e = app_.engine();
  const Time& t = e.time();
  return {{"scene", e.scenes().activeSceneName()},
          {"index", e.scenes().activeSceneIndex()},
          {"timeScale", t.timeScale},
          {"frame", t.frame},
          {"time", tidyTime(t.time)},
          {"unscaledTime", tidyTime(t.unscaledTime)},
          {"quitRequested", e.app().quitRequested()},
          {"openedUrls", e.app().openedUrls()}};
}

json HeadlessDriver::log(const json&) {
  // One sequence is split in two by each line's error flag, and both lists keep the order of the
  // log.
  json lines = json::array(), errors = json::array();
  for (const LogLine& l : Log::drain())
    (l.error ? errors : lines).push_back(l.text);
  return {{"lines", lines}, {"errors", errors}};
}

json HeadlessDriver::events(const json&) {
  return {{"names", app_.analytics().takeDelivered()}};
}

json HeadlessDriver::device(const json& c) {
  Application& a = app_.engine().app();
  // Each setting is parsed into a local first and applied at the end, so one bad value changes
  // nothing on the device.
  std::optional<NetworkReachability> net;
  if (c.contains("network")) {
    std::string n = needString(c, "network");
    if (n == "none") {
      net = NetworkReachability::NotReachable;
    } else if (n == "carrier") {
      net = NetworkReachability::CarrierData;
    } else if (n == "lan") {
      net = NetworkReachability::LocalAreaNetwork;
    } else {
      throw CommandError("\"network\" is \"none\", \"carrier\" or \"lan\"");
    }
  }
  // -1 means "not given", which leaves 0 usable as a real amount. The upper limit, 4,194,304 MB,
  // fits the cast to int below.
  long memory = optionalCount(c, "memoryMB", -1, 1 << 22);
  std::optional<bool> foreground;
  if (c.contains("foreground")) foreground = needBool(c, "foreground");
  std::optional<std::string> analytics;
  if (c.contains("analytics")) analytics = needString(c, "analytics");
  if (!net && memory < 0 && !foreground && !analytics) {
    throw CommandError(
        "\"device\" needs \"network\", \"memoryMB\", \"foreground\" or \"analytics\"");
  }
  if (net) a.setReachability(*net);
  if (memory >= 0) a.setSystemMemoryMB(static_cast<int>(memory));
  if (foreground) app_.engine().setForeground(*foreground);
  if (analytics) app_.analytics().setReportedStatus(*analytics);
  return json::object();
}

}  // namespace hh
