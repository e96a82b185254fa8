#pragma once
// A scene or prefab as read from its data file: a tree of object descriptions, checked for
// names and shapes, ready to be built into live objects any number of times.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Math.h"

namespace hh {

struct FieldInfo;
struct TypeInfo;

struct FieldValue {
  const FieldInfo* field = nullptr;
  nlohmann::json value;
  // Object paths in `value` are relative to this prefab instance; 0 means the scene's roots.
  int scope = 0;
  int line = 0;
  std::shared_ptr<const std::string> file;  // where the value was written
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

struct SceneAsset {
  std::string name;
  std::vector<ObjectDesc> roots;
  int scopeCount = 0;
};

}  // namespace hh
