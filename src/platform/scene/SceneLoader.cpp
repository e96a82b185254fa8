#include "scene/SceneLoader.h"

#include <algorithm>
#include <set>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"

namespace hh {

using nlohmann::json;

namespace {

bool validAssetName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ';
  });
}

Vec3 readVec3(const JsonDocument& doc, const json& owner, const char* key) {
  const json& v = owner[key];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
      !v[2].is_number()) {
    doc.fail(owner, std::string("expected [x, y, z] for '") + key + "'");
  }
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Shifts every prefab scope in a copied subtree so it does not clash with the host's scopes.
void shiftScopes(ObjectDesc& d, int offset) {
  if (d.scopeRoot) d.scopeRoot += offset;
  for (ComponentDesc& c : d.components) {
    for (FieldValue& f : c.fields) {
      if (f.scope) f.scope += offset;
    }
  }
  for (ObjectDesc& child : d.children)
    shiftScopes(child, offset);
}

ObjectDesc* findDesc(ObjectDesc& root, const std::string& path) {
  ObjectDesc* at = &root;
  std::size_t start = 0;
  while (at && start < path.size()) {
    std::size_t slash = path.find('/', start);
    std::string seg =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? path.size() : slash + 1;
    if (seg.empty()) continue;
    ObjectDesc* next = nullptr;
    if (seg.size() > 1 && seg[0] == '#' &&
        std::all_of(seg.begin() + 1, seg.end(), [](char c) { return std::isdigit(c); })) {
      std::size_t i = std::stoul(seg.substr(1));
      if (i < at->children.size()) next = &at->children[i];
    } else {
      for (ObjectDesc& c : at->children) {
        if (c.name == seg) {
          next = &c;
          break;
        }
      }
    }
    at = next;
  }
  return at;
}

}  // namespace

class AssetParser {
 public:
  AssetParser(SceneLoader& loader, JsonDocument& doc, SceneAsset& asset)
      : loader_(loader), doc_(doc), asset_(asset), file_(std::make_shared<std::string>(doc.file)) {}

  ObjectDesc object(json& j, int scope) {
    if (!j.is_object()) doc_.fail(j, "an object must be written as { ... }");
    for (const auto& [k, v] : j.items()) {
      if (!objectKey(k)) doc_.fail(j, "unknown key '" + k + "' in an object");
    }
    ObjectDesc d;
    if (j.contains("prefab")) {
      d = instance(j);
    } else {
      if (j.contains("overrides")) doc_.fail(j, "'overrides' belongs to a prefab instance");
      d.file = file_;
      d.line = doc_.lineOf(j);
    }
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string() || it->get<std::string>().empty()) {
        doc_.fail(j, "'name' must be a non-empty string");
      }
      d.name = it->get<std::string>();
    }
    if (d.name.empty()) doc_.fail(j, "an object needs a 'name'");
    if (d.name.find('/') != std::string::npos) doc_.fail(j, "a name cannot contain '/'");
    placement(d, j);
    if (auto it = j.find("components"); it != j.end()) components(d, *it, j, scope);
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) doc_.fail(j, "'children' must be an array");
      d.children.reserve(it->size());
      for (json& child : *it)
        d.children.push_back(object(child, scope));
    }
    if (auto it = j.find("overrides"); it != j.end()) overrides(d, *it, j, scope);
    return d;
  }

 private:
  static bool objectKey(const std::string& k) {
    static const char* const keys[] = {"name",  "tag",        "active",   "position", "rotation",
                                       "scale", "components", "children", "prefab",   "overrides"};
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* key) { return k == key; });
  }

  ObjectDesc instance(const json& j) {
    if (!j["prefab"].is_string()) doc_.fail(j, "'prefab' must be a prefab name");
    std::string name = j["prefab"].get<std::string>();
    std::shared_ptr<const SceneAsset> prefab;
    try {
      prefab = loader_.prefab(name);
    } catch (const DataError& e) {
      doc_.fail(j, std::string("prefab '" + name + "': ") + e.what());
    }
    ObjectDesc d = prefab->roots.front();
    shiftScopes(d, asset_.scopeCount);
    asset_.scopeCount += prefab->scopeCount;
    return d;
  }

  void placement(ObjectDesc& d, const json& j) {
    if (auto it = j.find("tag"); it != j.end()) {
      if (!it->is_string()) doc_.fail(j, "'tag' must be a string");
      d.tag = it->get<std::string>();
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (!it->is_boolean()) doc_.fail(j, "'active' must be true or false");
      d.active = it->get<bool>();
    }
    if (j.contains("position")) d.position = readVec3(doc_, j, "position");
    if (j.contains("rotation")) d.rotation = readVec3(doc_, j, "rotation");
    if (j.contains("scale")) d.scale = readVec3(doc_, j, "scale");
  }

  void components(ObjectDesc& d, json& list, const json& owner, int scope) {
    if (!list.is_array()) doc_.fail(owner, "'components' must be an array");
    d.components.reserve(list.size());
    for (json& c : list) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        doc_.fail(c.is_object() ? c : owner, "a component needs a \"type\"");
      }
      std::string typeName = c["type"].get<std::string>();
      const TypeInfo* type = TypeRegistry::global().find(typeName);
      if (!type) doc_.fail(c, "unknown component type '" + typeName + "'");
      if (!type->create) doc_.fail(c, "'" + typeName + "' cannot be placed on an object");
      ComponentDesc cd{type, {}, doc_.lineOf(c)};
      cd.fields.reserve(c.size() - 1);
      for (auto& [k, v] : c.items()) {
        if (k != "type") cd.fields.push_back(field(*type, k, v, c, scope));
      }
      sortFields(cd);
      d.components.push_back(std::move(cd));
    }
  }

  // Fields are applied in the order their type registers them (a slider's range before its
  // value), whatever order the file lists them in.
  static void sortFields(ComponentDesc& cd) {
    auto rank = [&](const FieldValue& f) { return f.field - cd.type->fields.data(); };
    std::stable_sort(cd.fields.begin(), cd.fields.end(),
                     [&](const FieldValue& a, const FieldValue& b) { return rank(a) < rank(b); });
  }

  // Takes the value out of the document, which is dropped after parsing.
  FieldValue field(const TypeInfo& type, const std::string& key, json& v, const json& owner,
                   int scope) {
    const FieldInfo* f = type.field(key);
    if (!f) doc_.fail(owner, "'" + type.name + "' has no field '" + key + "'");
    if (!f->writable) doc_.fail(owner, "field '" + key + "' of '" + type.name + "' is read-only");
    int line = v.is_object() ? doc_.lineOf(v) : doc_.lineOf(owner);
    return FieldValue{f, std::move(v), scope, line, file_};
  }

  void overrides(ObjectDesc& d, json& list, const json& owner, int scope) {
    if (!list.is_array()) doc_.fail(owner, "'overrides' must be an array");
    for (json& o : list) {
      if (!o.is_object() || !o.contains("path") || !o["path"].is_string()) {
        doc_.fail(o.is_object() ? o : owner, "an override needs a \"path\" inside the prefab");
      }
      for (const auto& [k, v] : o.items()) {
        if (k != "path" && k != "components" && k != "tag" && k != "active" && k != "position" &&
            k != "rotation" && k != "scale") {
          doc_.fail(o, "unknown key '" + k + "' in an override");
        }
      }
      std::string path = o["path"].get<std::string>();
      ObjectDesc* target = findDesc(d, path);
      if (!target) doc_.fail(o, "the prefab has no object at '" + path + "'");
      placement(*target, o);
      if (auto it = o.find("components"); it != o.end()) {
        overrideComponents(*target, *it, o, scope);
      }
    }
  }

  void overrideComponents(ObjectDesc& target, json& comps, const json& owner, int scope) {
    if (!comps.is_object()) doc_.fail(owner, "override 'components' maps a type to its fields");
    for (auto& [key, fields] : comps.items()) {
      std::string typeName = key;
      std::size_t nth = 0;
      if (auto hash = key.find('#'); hash != std::string::npos) {
        typeName = key.substr(0, hash);
        nth = static_cast<std::size_t>(std::atoi(key.c_str() + hash + 1));
      }
      ComponentDesc* cd = nullptr;
      for (ComponentDesc& c : target.components) {
        if (c.type->name == typeName && nth-- == 0) {
          cd = &c;
          break;
        }
      }
      if (!cd) doc_.fail(comps, "the object has no component '" + key + "' to override");
      if (!fields.is_object()) doc_.fail(comps, "an override lists fields as { \"name\": value }");
      for (auto& [k, v] : fields.items()) {
        FieldValue fv = field(*cd->type, k, v, fields, scope);
        std::erase_if(cd->fields, [&](const FieldValue& e) { return e.field == fv.field; });
        cd->fields.push_back(std::move(fv));
      }
      sortFields(*cd);
    }
  }

  SceneLoader& loader_;
  JsonDocument& doc_;
  SceneAsset& asset_;
  std::shared_ptr<const std::string> file_;
};

std::shared_ptr<const SceneAsset> SceneLoader::scene(const std::string& name) {
  return load("scenes", name);
}

std::shared_ptr<const SceneAsset> SceneLoader::prefab(const std::string& name) {
  return load("prefabs", name);
}

std::shared_ptr<const SceneAsset> SceneLoader::load(const std::string& kind,
                                                    const std::string& name) {
  std::lock_guard lock(mutex_);
  std::string key = kind + "/" + name;
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  if (!validAssetName(name)) throw DataError("'" + name + "' is not a valid " + kind + " name");
  if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
    throw DataError("prefab '" + name + "' contains itself");
  }
  loading_.push_back(key);
  struct Pop {
    std::vector<std::string>& v;
    ~Pop() { v.pop_back(); }
  } pop{loading_};
  JsonDocument doc = readJsonFile(dataDir_ + "/" + key + ".json");
  auto asset = parse(doc, kind == "prefabs", name);
  cache_[key] = asset;
  return asset;
}

std::shared_ptr<const SceneAsset> SceneLoader::parseScene(const std::string& text,
                                                          const std::string& file) {
  std::lock_guard lock(mutex_);
  JsonDocument doc = parseJsonText(text, file);
  return parse(doc, false, file);
}

std::shared_ptr<const SceneAsset> SceneLoader::parse(JsonDocument& doc, bool isPrefab,
                                                     const std::string& name) {
  auto asset = std::make_shared<SceneAsset>();
  asset->name = name;
  AssetParser parser(*this, doc, *asset);
  if (isPrefab) {
    asset->scopeCount = 1;
    ObjectDesc root = parser.object(doc.root, 1);
    root.scopeRoot = 1;
    asset->roots.push_back(std::move(root));
    return asset;
  }
  if (!doc.root.is_object() || !doc.root.contains("objects") || !doc.root["objects"].is_array()) {
    doc.fail(doc.root, "a scene file is { \"objects\": [ ... ] }");
  }
  for (const auto& [k, v] : doc.root.items()) {
    if (k != "objects") doc.fail(doc.root, "unknown key '" + k + "' in a scene file");
  }
  for (json& o : doc.root["objects"])
    asset->roots.push_back(parser.object(o, 0));
  return asset;
}

namespace {

struct Built {
  Component* component;
  const ComponentDesc* desc;
};

void buildObject(const ObjectDesc& d, Engine& engine, GameObject& parent,
                 std::vector<GameObject*>& scopes, std::vector<Built>& built) {
  GameObject& o = engine.createObject(d.name, &parent);
  o.setTag(d.tag);
  o.transform().setLocalPosition(d.position);
  o.transform().setLocalEulerAngles(d.rotation);
  o.transform().setLocalScale(d.scale);
  if (!d.active) o.setActive(false);
  if (d.scopeRoot) scopes[static_cast<std::size_t>(d.scopeRoot)] = &o;
  for (const ComponentDesc& c : d.components) {
    if (Component* comp = o.attachComponent(*c.type)) built.push_back({comp, &c});
  }
  for (const ObjectDesc& child : d.children)
    buildObject(child, engine, o, scopes, built);
}

}  // namespace

std::vector<GameObject*> SceneLoader::build(const SceneAsset& asset, Engine& engine,
                                            GameObject& holder) {
  std::vector<GameObject*> scopes(static_cast<std::size_t>(asset.scopeCount) + 1, nullptr);
  std::vector<Built> built;
  for (const ObjectDesc& d : asset.roots)
    buildObject(d, engine, holder, scopes, built);
  for (const Built& b : built) {
    for (const FieldValue& fv : b.desc->fields) {
      FieldContext ctx;
      ctx.resolve = [&](const std::string& path) -> GameObject* {
        GameObject* base = fv.scope ? scopes[static_cast<std::size_t>(fv.scope)] : &holder;
        if (!base || (fv.scope == 0 && path.empty())) return nullptr;
        return base->find(path);
      };
      try {
        fv.field->set(*b.component, fv.value, ctx);
      } catch (const FieldError& e) {
        throw DataError(*fv.file + ":" + std::to_string(fv.line) + ": field '" + fv.field->name +
                        "' of '" + b.component->type().name + "': " + e.what());
      }
    }
  }
  std::vector<GameObject*> roots(holder.children().begin(), holder.children().end());
  return roots;
}

}  // namespace hh
