#pragma once
// A scene or prefab as read from its data file: a tree of object descriptions, checked for
// names and shapes, ready to be built into live objects any number of times. A prefab is kept
// twice: as a template whose "$name" parameters are still open (to be placed in other files),
// and ready to build, with every parameter at its default.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Math.h"

namespace hh {

struct FieldInfo;
struct TypeInfo;

// Where a value was written: its object paths resolve in `scope` (a prefab instance, or 0 for
// the scene's roots), and errors about it name file and line.
struct ValueOrigin {
  int scope = 0;
  int line = 0;
  std::shared_ptr<const std::string> file;
};

// A string inside a field value that came from a parameter, and so resolves where the
// parameter's value was written rather than where the field was.
struct ScopedString {
  std::string pointer;  // JSON pointer into FieldValue::value ("" is the value itself)
  ValueOrigin origin;
};

struct FieldValue {
  const FieldInfo* field = nullptr;
  nlohmann::json value;
  // Object paths in `value` are relative to this prefab instance; 0 means the scene's roots.
  int scope = 0;
  int line = 0;
  std::shared_ptr<const std::string> file;  // where the value was written
  std::vector<ScopedString> scoped;         // strings of `value` that resolve elsewhere
};

struct ComponentDesc {
  const TypeInfo* type = nullptr;
  std::vector<FieldValue> fields;
  int line = 0;
};

struct ObjectDesc {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  Vec3 position;
  Vec3 rotation;  // Euler degrees
  Vec3 scale = Vec3::one();
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
  int scopeRoot = 0;  // the prefab scope this object is the root of, or 0
  int line = 0;
  // The file this object was written in (a prefab's objects keep their prefab's file).
  std::shared_ptr<const std::string> file;
};

// A parameter a prefab declares, with the default its file gives.
struct ParamDecl {
  std::string name;
  nlohmann::json value;
  int line = 0;
};

struct SceneAsset {
  std::string name;
  std::vector<ObjectDesc> roots;
  int scopeCount = 0;
  std::vector<ParamDecl> params;  // a prefab's parameters, in file order
  std::shared_ptr<const std::string> file;
};

}  // namespace hh
