#pragma once
// The small level scene the mission manager tests run on: six level objects with start points,
// the truck (trailer at Chassis/Hitch/#1, a dog riding at Truck/Dog), the dialogue bar, the
// timer, the arrow and its targets T0..T3, both cameras, the controls, four led animals
// Herd/A1..A4 and a penned bear (each with a kinematic body, a disabled LedAnimalController and a
// first child with a disabled mesh collider), the up and kick buttons, props X1..X9, and the
// manager under test on "Mode". Each level object carries the components its entry in
// `LevelStarts` gives it (a LevelStart, as the level files write it).

#include <map>
#include <string>

namespace hh::test {

// Level number -> the level object's components, e.g. {2, R"({"type": "LevelStart", ...})"}.
using LevelStarts = std::map<int, std::string>;

inline std::string levelObjects(const LevelStarts& starts) {
  std::string out;
  for (int i = 1; i <= 6; ++i) {
    if (i > 1) out += ",";
    auto start = starts.find(i);
    out += R"({ "name": "L)" + std::to_string(i) + R"(", "active": false, "components": [)" +
           (start == starts.end() ? "" : start->second) + R"(], "children": [
             { "name": "Start", "position": [)" +
           std::to_string(i * 10) + R"(, 0, 3], "rotation": [0, )" + std::to_string(i * 15) +
           R"(, 0] }] })";
  }
  return out;
}

inline std::string animal(const std::string& name) {
  return R"({ "name": ")" + name + R"(", "components": [
             { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
             { "type": "Animation" }, { "type": "AudioSource" },
             { "type": "Human_Controller1", "enabled": false }],
           "children": [{ "name": "Body", "components": [
             { "type": "MeshCollider", "enabled": false, "convex": true }] }] })";
}

// The up, idle and kick buttons bound to the manager's action operations.
struct ActionOps {
  std::string type;  // the manager's registered name; empty leaves the buttons unbound
  std::string up, idle, kick;
};

inline std::string buttons(const ActionOps& ops) {
  auto call = [&](const std::string& op) {
    return R"([{ "target": "Mode", "call": ")" + ops.type + "." + op + R"(" }])";
  };
  if (ops.type.empty()) {
    return R"({ "name": "Up", "components": [{ "type": "Button" }] },
              { "name": "Kick", "components": [{ "type": "Button" }] })";
  }
  return R"({ "name": "Up", "components": [{ "type": "Button", "onPress": )" + call(ops.up) +
         R"(, "onRelease": )" + call(ops.idle) + R"( }] },
         { "name": "Kick", "components": [{ "type": "Button", "onClick": )" +
         call(ops.kick) + R"( }] })";
}

// The level scene every manager is tested on, with `manager` (one component) on "Mode".
inline std::string levelScene(const std::string& manager, const ActionOps& ops = {},
                              const LevelStarts& starts = {}) {
  std::string props;
  for (int i = 1; i <= 9; ++i)
    props += R"(, { "name": "X)" + std::to_string(i) + R"(" })";
  return R"({ "objects": [
    { "name": "Outcome", "components": [{ "type": "LevelOutcome" }] },
    { "name": "Levels", "children": [)" +
         levelObjects(starts) + R"(] },
    { "name": "Truck", "position": [0, 0, -40], "components": [
        { "type": "Rigidbody", "useGravity": false }, { "type": "playerscript" }],
      "children": [
        { "name": "Chassis", "children": [{ "name": "Hitch", "children": [
          { "name": "Cab" }, { "name": "Trailer", "active": false }] }] },
        )" +
         animal("Dog") +
         R"(] },
    { "name": "Bar", "components": [{ "type": "Text" }, { "type": "TypingText",
        "DlgBar_Text": "Bar" }] },
    { "name": "Timer", "components": [{ "type": "Text" }, { "type": "TimeCounter",
        "TimerText": "Timer", "Minutes": 9, "Seconds": 7 }] },
    { "name": "Arrow", "components": [{ "type": "ArrowTarget" }] },
    { "name": "Targets", "children": [{ "name": "T0" }, { "name": "T1" }, { "name": "T2" },
                                      { "name": "T3" }] },
    { "name": "VehicleCam", "components": [{ "type": "FollowCamera" }] },
    { "name": "AnimalCam", "components": [{ "type": "FollowCamera" }] },
    { "name": "Back", "components": [{ "type": "Animator" }] },
    { "name": "AnimalControls" }, { "name": "TruckControls" },
    { "name": "Herd", "children": [)" +
         animal("A1") + "," + animal("A2") + "," + animal("A3") + "," + animal("A4") + R"(] },
    { "name": "Pen", "active": false, "children": [)" +
         animal("Bear2") + R"(] },
    { "name": "Buttons", "children": [)" +
         buttons(ops) + R"(] }
    )" + props +
         R"(,
    { "name": "Mode", "components": [)" +
         manager + R"(] }
  ] })";
}

// The fields every manager shares, as the scene sets them up.
inline const char* const kCommon = R"("_levels": "Levels", "_player": "Truck", "_type": "Bar",
    "_time": "Timer", "_target": "Arrow",
    "_assighntargets": ["Targets/T0", "Targets/T1", "Targets/T2", "Targets/T3"],
    "back": "Back")";

}  // namespace hh::test
