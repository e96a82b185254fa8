/*
 * Turns JSON scenes and prefabs into SceneAsset trees, then builds those trees into live objects.
 * load() answers from the cache or reads a file and gives it to parse(), where AssetParser walks
 * the objects and calls back into the loader for prefabs they name. Prefab instances are numbered
 * as scopes, so that object paths in their fields start at the instance and not at the scene.
 * build() works in two passes, objects and components first and field values second. Bad data
 * stops the work with a DataError.
 */
#include "platform/SceneLoader.h"

#include <algorithm>
#include <set>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"

namespace hh {

using nlohmann::json;

namespace {

// Letters, digits, '_', '-' and spaces pass. With '/' and '.' refused, a name stays one file
// directly inside its kind's folder. The cast is needed because isalnum is undefined for negative
// char values.
bool validAssetName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ';
  });
}

Vec3 readVec3(const JsonDocument& doc, const json& v, const std::string& ptr) {
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
      !v[2].is_number()) {
    // The message names the last step of the pointer: "/objects/0/position" gives 'position'.
    doc.fail(ptr, "expected [x, y, z] for '" + ptr.substr(ptr.rfind('/') + 1) + "'");
  }
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Shifts every prefab scope in a copied subtree so it does not clash with the host's scopes.
void shiftScopes(ObjectDesc& d, int offset) {
  // 0 must stay 0, as it means "not a scope root" here and "the scene's roots" in a field. With
  // offset 2, scope 1 becomes 3.
  if (d.scopeRoot) d.scopeRoot += offset;
  for (ComponentDesc& c : d.components) {
    for (FieldValue& f : c.fields) {
      if (f.scope) f.scope += offset;
    }
  }
  for (ObjectDesc& child : d.children) shiftScopes(child, offset);
}

// Walks down from root, one segment between slashes at a time. A segment is a child's name or '#'
// with an index from 0, so "Body/#1" is the second child of Body. Empty segments are skipped, so
// "" gives root itself, and a segment without a match gives null. The result points into a
// children vector and is valid only until that vector changes.
ObjectDesc* findDesc(ObjectDesc& root, const std::string& path) {
  ObjectDesc* at = &root;
  std::size_t start = 0;
  while (at && start < path.size()) {
    std::size_t slash = path.find('/', start);
    std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos
                                                                     : slash - start);
    start = slash == std::string::npos ? path.size() : slash + 1;
    if (seg.empty()) continue;
    ObjectDesc* next = nullptr;
    // The size check leaves a lone '#' as a plain name; all_of would accept the empty rest, and
    // stoul would throw on it.
    if (seg.size() > 1 && seg[0] == '#' &&
        std::all_of(seg.begin() + 1, seg.end(), [](char c) { return std::isdigit(c); })) {
      std::size_t i = std::stoul(seg.substr(1));
      if (i < at->children.size()) next = &at->children[i];
    } else {
      // Of several children with the same name the first is taken; the others need an index.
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

// Reads one document into one asset. It holds references, so loader, document and asset must
// outlive it. The `scope` handed down through its methods says where object paths written in this
// document start: 0 in a scene, 1 in a prefab file.
class AssetParser {
 public:
  AssetParser(SceneLoader& loader, const JsonDocument& doc, SceneAsset& asset)
      : loader_(loader), doc_(doc), asset_(asset) {}

  // Works from the general to the particular: the prefab's copy first, then this file's name,
  // placement, components and children, and the overrides last. Components and children are added
  // to those the prefab brought and do not replace them.
  ObjectDesc object(const json& j, const std::string& ptr, int scope) {
    if (!j.is_object()) doc_.fail(ptr, "an object must be written as { ... }");
    static const std::set<std::string> keys = {"name",     "tag",        "active",   "position",
                                               "rotation", "scale",      "components",
                                               "children", "prefab",     "overrides"};
    // A misspelt key becomes an error here instead of a setting that quietly has no effect.
    for (const auto& [k, v] : j.items()) {
      if (!keys.contains(k)) doc_.fail(ptr, "unknown key '" + k + "' in an object");
    }
    ObjectDesc d;
    if (j.contains("prefab")) {
      d = instance(j, ptr);
    } else if (j.contains("overrides")) {
      doc_.fail(ptr, "'overrides' belongs to a prefab instance");
    }
    // The root of an instance takes its line in this file; the objects copied below it keep their
    // lines in the prefab's file.
    d.where = where(ptr);
    if (j.contains("name")) {
      if (!j["name"].is_string() || j["name"].get<std::string>().empty()) {
        doc_.fail(ptr, "'name' must be a non-empty string");
      }
      d.name = j["name"].get<std::string>();
    }
    // An instance may leave out 'name', because the copy already carries the one from the prefab's
    // root.
    if (d.name.empty()) doc_.fail(ptr, "an object needs a 'name'");
    // Paths are split at '/', so findDesc() could not reach such a name.
    if (d.name.find('/') != std::string::npos) doc_.fail(ptr, "a name cannot contain '/'");
    placement(d, j, ptr);
    if (j.contains("components")) components(d, j["components"], ptr + "/components", scope);
    if (j.contains("children")) {
      const json& kids = j["children"];
      if (!kids.is_array()) doc_.fail(ptr, "'children' must be an array");
      for (std::size_t i = 0; i < kids.size(); ++i) {
        d.children.push_back(object(kids[i], childPointer(ptr + "/children", i), scope));
      }
    }
    // Runs last so that override paths also find the children and components added above.
    if (j.contains("overrides")) overrides(d, j["overrides"], ptr + "/overrides", scope);
    return d;
  }

  std::string where(const std::string& ptr) const {
    return doc_.file + ":" + std::to_string(doc_.lineOf(ptr));
  }

 private:
  // Copies the prefab's root, since the cached asset is shared and must not change, and moves the
  // copy's scopes past those in use. With scopeCount at 2 and a prefab of one scope, the copy's
  // scope 1 becomes 3 and the count becomes 3.
  ObjectDesc instance(const json& j, const std::string& ptr) {
    if (!j["prefab"].is_string()) doc_.fail(ptr, "'prefab' must be a prefab name");
    std::string name = j["prefab"].get<std::string>();
    std::shared_ptr<const SceneAsset> prefab;
    try {
      prefab = loader_.prefab(name);
    } catch (const DataError& e) {
      // The message keeps both places: the line of the instance here, then the error from the
      // prefab's own file.
      doc_.fail(ptr, std::string("prefab '" + name + "': ") + e.what());
    }
    ObjectDesc d = prefab->roots.front();
    shiftScopes(d, asset_.scopeCount);
    asset_.scopeCount += prefab->scopeCount;
    return d;
  }

  // Touches just the keys that are present, so instances and overrides keep the prefab's other
  // values.
  void placement(ObjectDesc& d, const json& j, const std::string& ptr) {
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) doc_.fail(ptr, "'tag' must be a string");
      d.tag = j["tag"].get<std::string>();
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) doc_.fail(ptr, "'active' must be true or false");
      d.active = j["active"].get<bool>();
    }
    if (j.contains("position")) d.position = readVec3(doc_, j["position"], ptr + "/position");
    if (j.contains("rotation")) d.rotation = readVec3(doc_, j["rotation"], ptr + "/rotation");
    if (j.contains("scale")) d.scale = readVec3(doc_, j["scale"], ptr + "/scale");
  }

  void components(ObjectDesc& d, const json& list, const std::string& ptr, int scope) {
    if (!list.is_array()) doc_.fail(ptr, "'components' must be an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string cp = childPointer(ptr, i);
      const json& c = list[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        doc_.fail(cp, "a component needs a \"type\"");
      }
      std::string typeName = c["type"].get<std::string>();
      const TypeInfo* type = TypeRegistry::global().find(typeName);
      if (!type) doc_.fail(cp, "unknown component type '" + typeName + "'");
      if (!type->create) doc_.fail(cp, "'" + typeName + "' cannot be placed on an object");
      ComponentDesc cd{type, {}, where(cp)};
      for (const auto& [k, v] : c.items()) {
        if (k != "type") cd.fields.push_back(field(*type, k, v, childPointer(cp, k), scope));
      }
      sortFields(cd);
      d.components.push_back(std::move(cd));
    }
  }

  // Fields are applied in the order their type registers them (a slider's range before its
  // value), whatever order the file lists them in.
  static void sortFields(ComponentDesc& cd) {
    // The rank is the field's index in the type's list, found by pointer subtraction, so `field`
    // has to point into that same array.
    auto rank = [&](const FieldValue& f) { return f.field - cd.type->fields.data(); };
    std::stable_sort(cd.fields.begin(), cd.fields.end(),
                     [&](const FieldValue& a, const FieldValue& b) { return rank(a) < rank(b); });
  }

  // Checks the key while its line is still known, and copies the value because the document no
  // longer exists when build() uses it.
  FieldValue field(const TypeInfo& type, const std::string& key, const json& v,
                   const std::string& ptr, int scope) {
    const FieldInfo* f = type.field(key);
    if (!f) doc_.fail(ptr, "'" + type.name + "' has no field '" + key + "'");
    if (!f->writable) doc_.fail(ptr, "field '" + key + "' of '" + type.name + "' is read-only");
    return FieldValue{f, v, scope, where(ptr)};
  }

  // Overrides are applied in list order, so a later one wins over an earlier one for the same
  // setting. Names and children cannot be overridden.
  void overrides(ObjectDesc& d, const json& list, const std::string& ptr, int scope) {
    if (!list.is_array()) doc_.fail(ptr, "'overrides' must be an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string op = childPointer(ptr, i);
      const json& o = list[i];
      if (!o.is_object() || !o.contains("path") || !o["path"].is_string()) {
        doc_.fail(op, "an override needs a \"path\" inside the prefab");
      }
      for (const auto& [k, v] : o.items()) {
        if (k != "path" && k != "components" && k != "tag" && k != "active" &&
            k != "position" && k != "rotation" && k != "scale") {
          doc_.fail(op, "unknown key '" + k + "' in an override");
        }
      }
      std::string path = o["path"].get<std::string>();
      ObjectDesc* target = findDesc(d, path);
      if (!target) doc_.fail(op, "the prefab has no object at '" + path + "'");
      placement(*target, o, op);
      // The fields get the scope of the file that writes the override, so their object paths start
      // there and not inside the instance.
      if (o.contains("components")) overrideComponents(*target, o["components"], op, scope);
    }
  }

  // Changes fields of components the target already has and adds no new ones. A key is a type
  // name, or a name with '#' and an index when the object has several of that type.
  void overrideComponents(ObjectDesc& target, const json& comps, const std::string& ptr,
                          int scope) {
    if (!comps.is_object()) doc_.fail(ptr, "override 'components' maps a type to its fields");
    for (const auto& [key, fields] : comps.items()) {
      std::string cp = childPointer(ptr + "/components", key);
      std::string typeName = key;
      std::size_t nth = 0;
      if (auto hash = key.find('#'); hash != std::string::npos) {
        typeName = key.substr(0, hash);
        nth = static_cast<std::size_t>(std::atoi(key.c_str() + hash + 1));
      }
      ComponentDesc* cd = nullptr;
      for (ComponentDesc& c : target.components) {
        // The count drops only when the type matches. For "BoxCollider#1" the first BoxCollider
        // compares 1 and leaves 0; the second compares 0 and is taken.
        if (c.type->name == typeName && nth-- == 0) {
          cd = &c;
          break;
        }
      }
      if (!cd) doc_.fail(cp, "the object has no component '" + key + "' to override");
      if (!fields.is_object()) doc_.fail(cp, "an override lists fields as { \"name\": value }");
      for (const auto& [k, v] : fields.items()) {
        FieldValue fv = field(*cd->type, k, v, childPointer(cp, k), scope);
        // Removes the prefab's value, so that the field is set once, with the override's value.
        std::erase_if(cd->fields, [&](const FieldValue& e) { return e.field == fv.field; });
        cd->fields.push_back(std::move(fv));
      }
      // The new values were appended at the end, so the order of registration has to be restored.
      sortFields(*cd);
    }
  }

  SceneLoader& loader_;
  const JsonDocument& doc_;
  SceneAsset& asset_;
};

std::shared_ptr<const SceneAsset> SceneLoader::scene(const std::string& name) {
  return load("scenes", name);
}

std::shared_ptr<const SceneAsset> SceneLoader::prefab(const std::string& name) {
  return load("prefabs", name);
}

// A prefab inside the asset brings control back here on the same thread with the lock still held,
// so mutex_ must allow that. The cache is filled after a successful parse, so a failed load is
// tried afresh next time.
std::shared_ptr<const SceneAsset> SceneLoader::load(const std::string& kind,
                                                    const std::string& name) {
  std::lock_guard lock(mutex_);
  std::string key = kind + "/" + name;
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  if (!validAssetName(name)) throw DataError("'" + name + "' is not a valid " + kind + " name");
  // loading_ is the chain of assets now being read. If A contains B and B contains A, the second
  // request for A is caught here instead of recursing without end.
  if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
    throw DataError("prefab '" + name + "' contains itself");
  }
  loading_.push_back(key);
  // Takes the key off the chain on return and on exceptions alike; a key left behind would make
  // the next load look like a prefab that contains itself.
  struct Pop {
    std::vector<std::string>& v;
    ~Pop() { v.pop_back(); }
  } pop{loading_};
  JsonDocument doc = readJsonFile(dataDir_ + "/" + key + ".json");
  auto asset = parse(doc, kind == "prefabs", name);
  cache_[key] = asset;
  return asset;
}

// The scene itself is not cached, but the prefabs it names go through load() and are. `file`
// serves both as the asset's name and in error messages.
std::shared_ptr<const SceneAsset> SceneLoader::parseScene(const std::string& text,
                                                          const std::string& file) {
  std::lock_guard lock(mutex_);
  return parse(parseJsonText(text, file), false, file);
}

std::shared_ptr<const SceneAsset> SceneLoader::parse(const JsonDocument& doc, bool isPrefab,
                                                     const std::string& name) {
  auto asset = std::make_shared<SceneAsset>();
  asset->name = name;
  AssetParser parser(*this, doc, *asset);
  if (isPrefab) {
    // Scope 1 is taken for the prefab itself before parsing, so instances nested in it are
    // numbered from 2.
    asset->scopeCount = 1;
    ObjectDesc root = parser.object(doc.root, "", 1);
    root.scopeRoot = 1;
    asset->roots.push_back(std::move(root));
    return asset;
  }
  if (!doc.root.is_object() || !doc.root.contains("objects") || !doc.root["objects"].is_array()) {
    doc.fail("", "a scene file is { \"objects\": [ ... ] }");
  }
  for (const auto& [k, v] : doc.root.items()) {
    if (k != "objects") doc.fail("", "unknown key '" + k + "' in a scene file");
  }
  const json& objects = doc.root["objects"];
  for (std::size_t i = 0; i < objects.size(); ++i) {
    asset->roots.push_back(parser.object(objects[i], childPointer("/objects", i), 0));
  }
  return asset;
}

namespace {

// Links a created component to its description for the second pass. `desc` points into the asset,
// which must stay alive until build() returns.
struct Built {
  Component* component;
  const ComponentDesc* desc;
};

// Creates one object and then its children, noting scope roots and components on the way. Field
// values wait, because they may refer to objects that do not exist yet.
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
    // A component that was not attached is left out of `built`, so its fields are skipped.
    if (Component* comp = o.attachComponent(*c.type)) built.push_back({comp, &c});
  }
  for (const ObjectDesc& child : d.children) buildObject(child, engine, o, scopes, built);
}

}  // namespace

std::vector<GameObject*> SceneLoader::build(const SceneAsset& asset, Engine& engine,
                                            GameObject& holder) {
  // Scopes count from 1, so the vector has one extra slot and index 0 stays unused.
  std::vector<GameObject*> scopes(static_cast<std::size_t>(asset.scopeCount) + 1, nullptr);
  std::vector<Built> built;
  for (const ObjectDesc& d : asset.roots) buildObject(d, engine, holder, scopes, built);
  for (const Built& b : built) {
    for (const FieldValue& fv : b.desc->fields) {
      FieldContext ctx;
      ctx.resolve = [&](const std::string& path) -> GameObject* {
        GameObject* base = fv.scope ? scopes[static_cast<std::size_t>(fv.scope)] : &holder;
        // In scope 0 an empty path would mean the holder, which is not one of the scene's objects,
        // so it resolves to null.
        if (!base || (fv.scope == 0 && path.empty())) return nullptr;
        return base->find(path);
      };
      try {
        fv.field->set(*b.component, fv.value, ctx);
      } catch (const FieldError& e) {
        throw DataError(fv.where + ": field '" + fv.field->name + "' of '" +
                        b.component->type().name + "': " + e.what());
      }
    }
  }
  // Lists all children of the holder, so it matches the asset's roots only if the holder was empty
  // before.
  std::vector<GameObject*> roots(holder.children().begin(), holder.children().end());
  return roots;
}

}  // namespace hh
