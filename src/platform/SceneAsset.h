#pragma once
// A scene or prefab as read from its data file: a tree of object descriptions, checked for
// names and shapes, ready to be built into live objects any number of times.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace hh {

struct FieldInfo;
struct TypeInfo;

struct FieldValue {
  const FieldInfo* field = nullptr;
  nlohmann::json value;
  // Object paths in `value` are relative to this prefab instance; 0 means the scene's roots.
  int scope = 0;
  std::string where;  // "file:line" for messages
};

struct ComponentDesc {
  const TypeInfo* type = nullptr;
  std::vector<FieldValue> fields;
  std::string where;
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
  std::string where;
};

struct SceneAsset {
  std::string name;
  std::vector<ObjectDesc> roots;
  int scopeCount = 0;
};

}  // namespace hh
