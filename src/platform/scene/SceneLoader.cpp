/*
 * Turns JSON data files into trees of object descriptions, and those trees into live objects.
 * load() reads a scene or prefab once and caches it; parse() hands the document to an AssetParser,
 * which splices in includes and copies placed prefabs, calling back into load() for them. Each
 * prefab instance gets its own scope number, which tells where the object paths written in it
 * start. build() then works in two passes: it creates the objects and components, and only
 * afterwards sets the fields, so that a path may name an object created later. The caches and the
 * chain of files being read are shared state, used under mutex_.
 */
#include "scene/SceneLoader.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"
#include "scene/SceneParams.h"

namespace hh {

using nlohmann::json;

namespace {

bool validAssetName(const std::string& name) {
  // Dots and slashes are refused, so a name cannot add folders or another extension to the key
  // load() makes from it. The cast matters because isalnum is undefined for negative char values.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ';
  });
}

// A file of the data folder: relative, plain names between slashes, ending in ".json".
bool validIncludePath(const std::string& path) {
  if (!path.ends_with(".json")) return false;
  std::string stem = path.substr(0, path.size() - 5);
  // Checks one segment per turn: "levels/horse.json" passes as "levels", then "horse". An empty
  // segment fails, which rules out a leading slash and "a//b.json", and a dot fails, which rules
  // out "../x.json".
  for (std::size_t start = 0;;) {
    std::size_t slash = stem.find('/', start);
    if (!validAssetName(stem.substr(start, slash == std::string::npos ? slash : slash - start))) {
      return false;
    }
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

Vec3 readVec3(const JsonDocument& doc, const json& owner, const char* key) {
  // The caller must have checked that the key is there, as operator[] on a const json does not add
  // or test for a missing one.
  const json& v = owner[key];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
      !v[2].is_number()) {
    doc.fail(owner, std::string("expected [x, y, z] for '") + key + "'");
  }
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Shifts every prefab scope in a copied subtree so it does not clash with the host's scopes.
void shiftScopes(ObjectDesc& d, int offset) {
  // Scope 0 means the scene's roots, or no scope root at all, so it stays 0. With an offset of 3,
  // scopes 1 and 2 become 4 and 5. The root marks, the fields and the strings that came from
  // parameters must all move by the same amount, or paths would resolve in another instance.
  if (d.scopeRoot) d.scopeRoot += offset;
  for (ComponentDesc& c : d.components) {
    for (FieldValue& f : c.fields) {
      if (f.scope) f.scope += offset;
      for (ScopedString& e : f.scoped) {
        if (e.origin.scope) e.origin.scope += offset;
      }
    }
  }
  for (ObjectDesc& child : d.children)
    shiftScopes(child, offset);
}

// How many objects a tree holds, and how deep it nests (1 for an object without children).
struct TreeSize {
  std::size_t objects = 0;
  int depth = 0;
};

// Counts the object itself and everything below it: an object with two childless children gives 3
// objects and depth 2.
TreeSize measure(const ObjectDesc& d) {
  TreeSize size{1, 1};
  for (const ObjectDesc& child : d.children) {
    TreeSize below = measure(child);
    size.objects += below.objects;
    size.depth = std::max(size.depth, below.depth + 1);
  }
  return size;
}

// Follows a path of child names down from `root` and gives null as soon as a segment finds
// nothing. Empty segments are skipped, so "" is the root itself. "#1/Wheel" takes the second child
// by position, then its first child called Wheel; a lone "#" is looked up as a name.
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

// Parses one asset from its document, following includes into other files on the way. Field values
// are moved out of the document, so it can be parsed only once. Checks do not return after calling
// fail(): the code behind them relies on it to throw.
class AssetParser {
 public:
  // `declared`: the parameters of the prefab being read, or null for a scene.
  AssetParser(SceneLoader& loader, JsonDocument& doc, SceneAsset& asset,
              const std::vector<ParamDecl>* declared)
      : loader_(loader),
        doc_(&doc),
        asset_(asset),
        declared_(declared),
        file_(asset.file ? asset.file : std::make_shared<std::string>(doc.file)) {}

  // Appends the objects of an "objects" or "children" list to `out`, includes spliced in.
  void entries(json& list, const json& owner, std::vector<ObjectDesc>& out, int scope) {
    if (!list.is_array()) doc_->fail(owner, "'children' must be an array");
    // Grown the vector's own way: includes append to the same list many times over.
    if (out.capacity() < out.size() + list.size()) {
      // reserve() may allocate exactly what it is asked for, so many small includes could each
      // copy the whole list. Doubling avoids that: a full list of 100 that gains 3 asks for 200,
      // not 103.
      out.reserve(std::max(out.size() + list.size(), 2 * out.capacity()));
    }
    for (json& entry : list) {
      if (entry.is_object() && entry.contains("include")) {
        count(entry, {1, 0});  // each include reads a file: they count like objects
        include(entry, out, scope);
      } else {
        out.push_back(object(entry, scope));
      }
    }
  }

  ObjectDesc object(json& j, int scope) {
    if (!j.is_object()) doc_->fail(j, "an object must be written as { ... }");
    for (const auto& [k, v] : j.items()) {
      if (!objectKey(k)) doc_->fail(j, "unknown key '" + k + "' in an object");
    }
    ObjectDesc d;
    if (j.contains("prefab")) {
      // An instance starts as a copy of the prefab's root, and the keys read below are laid over
      // it. It is not counted here because instance() counts the whole copied tree.
      d = instance(j, scope);
    } else {
      count(j, {1, 1});
      if (j.contains("overrides")) doc_->fail(j, "'overrides' belongs to a prefab instance");
      if (j.contains("params")) {
        doc_->fail(j, "'params' belongs to a prefab instance, or to a prefab's root");
      }
      d.file = file_;
      d.line = doc_->lineOf(j);
    }
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string() || it->get<std::string>().empty()) {
        doc_->fail(j, "'name' must be a non-empty string");
      }
      d.name = it->get<std::string>();
      // The prefab's own parameters are already filled in by now, so a "$name" written here
      // belongs to the file being read. It is checked against that file's declarations and stays
      // open until that prefab is itself built or placed.
      checkParams(*it, j);
    }
    if (d.name.empty()) doc_->fail(j, "an object needs a 'name'");
    if (d.name.find('/') != std::string::npos) doc_->fail(j, "a name cannot contain '/'");
    placement(d, j);
    if (auto it = j.find("components"); it != j.end()) components(d, *it, j, scope);
    if (auto it = j.find("children"); it != j.end()) {
      ++depth_;
      entries(*it, j, d.children, scope);
      --depth_;
    }
    // Overrides come last so that their paths can also reach the children added just above, and so
    // that their values win over the ones already set.
    if (auto it = j.find("overrides"); it != j.end()) overrides(d, *it, j, scope);
    return d;
  }

  // Reads a prefab root's "params": every parameter with its default.
  void declareParams(const json& params, std::vector<ParamDecl>& out) {
    if (!params.is_object()) doc_->fail(params, "'params' maps each parameter to its default");
    for (const auto& [name, value] : params.items()) {
      // A name is accepted only if it would be recognised as a parameter when written with its
      // "$"; otherwise nothing could ever refer to it.
      if (!usesParams("$" + name)) doc_->fail(params, "'" + name + "' is not a parameter name");
      try {
        // Passing null means that no parameter is declared, so a default that refers to one is
        // refused. Defaults therefore never depend on each other or on their order.
        checkParamRefs(value, nullptr);
      } catch (const ParamError&) {
        doc_->fail(params, "the default of '" + name + "' cannot use parameters");
      }
      out.push_back({name, value, doc_->lineOf(params)});
    }
  }

 private:
  static bool objectKey(const std::string& k) {
    static const char* const keys[] = {"name",     "tag",       "active",     "position",
                                       "rotation", "scale",     "components", "children",
                                       "prefab",   "overrides", "params"};
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* key) { return k == key; });
  }

  // Adds `size` (placed at the current depth) to what the asset holds; fails at `near` past a
  // limit.
  void count(const json& near, TreeSize size) {
    // The total runs over the whole asset, while depth is tested for this tree alone: a prefab 3
    // deep placed at depth_ 2 reaches 5. Reaching a limit exactly is still allowed.
    objects_ += size.objects;
    if (objects_ > SceneLoader::kMaxObjects) {
      doc_->fail(near, "more than " + std::to_string(SceneLoader::kMaxObjects) +
                           " objects and includes in one scene or prefab");
    }
    if (depth_ + size.depth > SceneLoader::kMaxTreeDepth) {
      doc_->fail(near,
                 "objects nest more than " + std::to_string(SceneLoader::kMaxTreeDepth) + " deep");
    }
  }

  void checkParams(const json& value, const json& near) const {
    try {
      checkParamRefs(value, declared_);
    } catch (const ParamError& e) {
      doc_->fail(near, e.what());
    }
  }

  // The other file's objects, read in this file's place; errors keep the other file's lines.
  void include(json& j, std::vector<ObjectDesc>& out, int scope) {
    for (const auto& [k, v] : j.items()) {
      if (k != "include") doc_->fail(j, "an include has no other key than \"include\"");
    }
    if (!j["include"].is_string()) doc_->fail(j, "'include' names a file of the data folder");
    std::string path = j["include"].get<std::string>();
    if (!validIncludePath(path)) {
      doc_->fail(j, "'" + path + "' is not a file of the data folder (\"levels/horse.json\")");
    }
    JsonDocument* outer = doc_;
    std::shared_ptr<const std::string> outerFile = file_;
    try {
      // The guard must live until the entries are read, because files and prefabs nested in this
      // one are checked against the chain it stands for.
      auto reading = loader_.enter(path);
      JsonDocument doc = readDataFile(loader_.dataDir_, path);
      if (!doc.root.is_object() || doc.root.size() != 1 || !doc.root.contains("objects") ||
          !doc.root["objects"].is_array()) {
        doc.fail(doc.root, "an included file is { \"objects\": [ ... ] }");
      }
      doc_ = &doc;
      // The descriptions outlive `doc`, so they share ownership of this copy of the file name
      // rather than pointing into the document.
      file_ = std::make_shared<std::string>(doc.file);
      // The includer's scope is passed on, so paths in the included file resolve as if they had
      // been written in its place.
      entries(doc.root["objects"], doc.root, out, scope);
    } catch (const DataError& e) {
      // `doc` is gone once the handler runs, so doc_ must point back at the outer document before
      // it is used. `j` belongs to that outer document too, which gives the error the line of the
      // include. Nested includes each add their own prefix to the message.
      doc_ = outer;
      file_ = outerFile;
      doc_->fail(j, "include '" + path + "': " + e.what());
    }
    doc_ = outer;
    file_ = outerFile;
  }

  ObjectDesc instance(const json& j, int scope) {
    if (!j["prefab"].is_string()) doc_->fail(j, "'prefab' must be a prefab name");
    std::string name = j["prefab"].get<std::string>();
    std::shared_ptr<const SceneAsset> prefab;
    try {
      prefab = loader_.load("prefabs", name);
    } catch (const DataError& e) {
      doc_->fail(j, std::string("prefab '" + name + "': ") + e.what());
    }
    // Measured before the copy is made, so a prefab that would break a limit fails without being
    // duplicated first. The shared asset from load() is never changed; only the copy is.
    count(j, measure(prefab->roots.front()));
    ObjectDesc d = prefab->roots.front();
    // A prefab numbers its scopes from 1, and its root is scope 1. If the host already has 2
    // scopes and the prefab brings 3, they become 3, 4 and 5, the instance's root is scope 1 + 2 =
    // 3, and the host's count rises to 5 for the next instance to start from.
    int offset = asset_.scopeCount;
    shiftScopes(d, offset);
    asset_.scopeCount += prefab->scopeCount;
    std::vector<ParamValue> values = paramValues(*prefab, j, scope, 1 + offset);
    try {
      substituteParams(d, values);
    } catch (const DataError& e) {
      doc_->fail(j, std::string("prefab '" + name + "': ") + e.what());
    }
    return d;
  }

  // The instance's value of each of the prefab's parameters: given here, or the default,
  // which resolves inside the instance (`rootScope`).
  std::vector<ParamValue> paramValues(const SceneAsset& prefab, const json& j, int scope,
                                      int rootScope) {
    const json* given = j.contains("params") ? &j["params"] : nullptr;
    if (given && !given->is_object()) doc_->fail(j, "'params' maps parameters to values");
    if (given) {
      // Every given name must be one the prefab declares, so a misspelt parameter is an error
      // rather than a silent fall back to the default. The values may themselves use the
      // parameters of the file being read.
      for (const auto& item : given->items()) {
        const std::string& k = item.key();  // a plain name: clang 14 cannot capture a binding
        bool known = std::any_of(prefab.params.begin(), prefab.params.end(),
                                 [&](const ParamDecl& p) { return p.name == k; });
        if (!known) doc_->fail(*given, "prefab '" + prefab.name + "' has no parameter '" + k + "'");
        checkParams(item.value(), *given);
      }
    }
    std::vector<ParamValue> values;
    values.reserve(prefab.params.size());
    for (const ParamDecl& p : prefab.params) {
      if (given && given->contains(p.name)) {
        // A given value keeps the scope, line and file of the instance, so a path in it starts
        // from where the instance was written. A default keeps the prefab's file and starts from
        // the instance's root.
        values.push_back({p.name, (*given)[p.name], {scope, doc_->lineOf(*given), file_}});
      } else {
        values.push_back({p.name, p.value, {rootScope, p.line, prefab.file}});
      }
    }
    return values;
  }

  void placement(ObjectDesc& d, const json& j) {
    if (auto it = j.find("tag"); it != j.end()) {
      if (!it->is_string()) doc_->fail(j, "'tag' must be a string");
      d.tag = it->get<std::string>();
      checkParams(*it, j);
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (!it->is_boolean()) doc_->fail(j, "'active' must be true or false");
      d.active = it->get<bool>();
    }
    if (j.contains("position")) d.position = readVec3(*doc_, j, "position");
    if (j.contains("rotation")) d.rotation = readVec3(*doc_, j, "rotation");
    if (j.contains("scale")) d.scale = readVec3(*doc_, j, "scale");
  }

  // Appends to the components already there, so on a prefab instance the new ones come after the
  // prefab's own. A type without a create function is known to the registry but refused here.
  void components(ObjectDesc& d, json& list, const json& owner, int scope) {
    if (!list.is_array()) doc_->fail(owner, "'components' must be an array");
    d.components.reserve(d.components.size() + list.size());
    for (json& c : list) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        doc_->fail(c.is_object() ? c : owner, "a component needs a \"type\"");
      }
      std::string typeName = c["type"].get<std::string>();
      const TypeInfo* type = TypeRegistry::global().find(typeName);
      if (!type) doc_->fail(c, "unknown component type '" + typeName + "'");
      if (!type->create) doc_->fail(c, "'" + typeName + "' cannot be placed on an object");
      ComponentDesc cd{type, {}, doc_->lineOf(c)};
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
    // The rank is the field's position in its type's list, found by pointer subtraction, so each
    // FieldValue must point into that very list. If it registers a range before a value, the range
    // is set first even when the file lists the value first.
    auto rank = [&](const FieldValue& f) { return f.field - cd.type->fields.data(); };
    std::stable_sort(cd.fields.begin(), cd.fields.end(),
                     [&](const FieldValue& a, const FieldValue& b) { return rank(a) < rank(b); });
  }

  // Takes the value out of the document, which is dropped after parsing.
  FieldValue field(const TypeInfo& type, const std::string& key, json& v, const json& owner,
                   int scope) {
    const FieldInfo* f = type.field(key);
    if (!f) doc_->fail(owner, "'" + type.name + "' has no field '" + key + "'");
    if (!f->writable) doc_->fail(owner, "field '" + key + "' of '" + type.name + "' is read-only");
    checkParams(v, owner);
    // The line is looked up before the move below empties the value. Anything but an object takes
    // the line of its owner.
    int line = v.is_object() ? doc_->lineOf(v) : doc_->lineOf(owner);
    return FieldValue{f, std::move(v), scope, line, file_, {}};
  }

  void overrides(ObjectDesc& d, json& list, const json& owner, int scope) {
    if (!list.is_array()) doc_->fail(owner, "'overrides' must be an array");
    for (json& o : list) {
      if (!o.is_object() || !o.contains("path") || !o["path"].is_string()) {
        doc_->fail(o.is_object() ? o : owner, "an override needs a \"path\" inside the prefab");
      }
      for (const auto& [k, v] : o.items()) {
        if (k != "path" && k != "components" && k != "children" && k != "tag" && k != "active" &&
            k != "position" && k != "rotation" && k != "scale") {
          doc_->fail(o, "unknown key '" + k + "' in an override");
        }
      }
      std::string path = o["path"].get<std::string>();
      // Looked up afresh for each override, since an earlier one may have added children and moved
      // the objects in their vector. Overrides apply in list order, so a later one can reach what
      // an earlier one added and replace what it set.
      ObjectDesc* target = findDesc(d, path);
      if (!target) doc_->fail(o, "the prefab has no object at '" + path + "'");
      placement(*target, o);
      if (auto it = o.find("components"); it != o.end()) {
        // A list adds components after the object's own, as an object's list does; a map
        // changes fields of the components it has.
        if (it->is_array()) {
          components(*target, *it, o, scope);
        } else {
          overrideComponents(*target, *it, o, scope);
        }
      }
      if (auto it = o.find("children"); it != o.end()) entries(*it, o, target->children, scope);
    }
  }

  void overrideComponents(ObjectDesc& target, json& comps, const json& owner, int scope) {
    if (!comps.is_object())
      doc_->fail(owner,
                 "override 'components' maps a type to its fields, or lists components to add");
    for (auto& [key, fields] : comps.items()) {
      std::string typeName = key;
      std::size_t nth = 0;
      // "Light#1" means the second component of type Light, and a plain "Light" the first. The
      // count drops only on components whose type matches, so others in between do not matter.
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
      if (!cd) doc_->fail(comps, "the object has no component '" + key + "' to override");
      if (!fields.is_object()) doc_->fail(comps, "an override lists fields as { \"name\": value }");
      for (auto& [k, v] : fields.items()) {
        FieldValue fv = field(*cd->type, k, v, fields, scope);
        // The old value goes before the new one is added, so a component holds at most one value
        // per field here. The new one carries the scope of the override, so its paths start from
        // where the override was written and not from inside the prefab. The list is sorted again
        // afterwards because the new value lands at the end.
        std::erase_if(cd->fields, [&](const FieldValue& e) { return e.field == fv.field; });
        cd->fields.push_back(std::move(fv));
      }
      sortFields(*cd);
    }
  }

  SceneLoader& loader_;
  JsonDocument* doc_;  // the file being read: the asset's own, or one it includes
  SceneAsset& asset_;
  const std::vector<ParamDecl>* declared_;
  std::shared_ptr<const std::string> file_;
  std::size_t objects_ = 0;  // in the asset so far, includes counted
  int depth_ = 0;            // of the object being read, below the asset's roots
};

// Records that a file is being read, and refuses one that is already on the chain or nested too
// deep. Prefabs and includes use the same form of path, so a prefab that includes its own file is
// caught as well. The file is added only after both checks, so a refusal leaves the chain as it
// was.
SceneLoader::Reading SceneLoader::enter(const std::string& file) {
  if (loading_.size() >= kMaxFileNesting) {
    throw DataError("'" + file + "' would be read inside " + std::to_string(kMaxFileNesting) +
                    " other files (includes and prefabs), deeper than game data goes");
  }
  if (std::find(loading_.begin(), loading_.end(), file) != loading_.end()) {
    std::string chain;
    for (const std::string& f : loading_)
      chain += f + " -> ";
    throw DataError("'" + file + "' includes or places itself: " + chain + file);
  }
  loading_.push_back(file);
  return Reading(loading_);
}

std::shared_ptr<const SceneAsset> SceneLoader::scene(const std::string& name) {
  return load("scenes", name);
}

// Gives the prefab ready to build. It copies the template from load(), fills each open parameter
// with its default, and keeps the result in a cache of its own, so the template stays open for
// instances with other values. load() takes the same mutex again, so mutex_ must allow its owning
// thread to lock it twice.
std::shared_ptr<const SceneAsset> SceneLoader::prefab(const std::string& name) {
  std::lock_guard lock(mutex_);
  if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
  std::shared_ptr<const SceneAsset> shape = load("prefabs", name);
  auto ready = std::make_shared<SceneAsset>(*shape);
  std::vector<ParamValue> defaults;
  for (const ParamDecl& p : shape->params)
    defaults.push_back({p.name, p.value, {1, p.line, shape->file}});
  substituteParams(ready->roots.front(), defaults);
  prefabs_[name] = ready;
  return ready;
}

std::shared_ptr<const SceneAsset> SceneLoader::load(const std::string& kind,
                                                    const std::string& name) {
  std::lock_guard lock(mutex_);
  std::string key = kind + "/" + name + ".json";
  // A cached asset is returned without joining the chain, so the nesting limit and the cycle check
  // apply only to files that are actually read.
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  if (!validAssetName(name)) throw DataError("'" + name + "' is not a valid " + kind + " name");
  auto reading = enter(key);
  JsonDocument doc = readDataFile(dataDir_, key);
  auto asset = parse(doc, kind == "prefabs", name);
  // Stored only once parsing has succeeded: a file that fails is read again on the next request.
  cache_[key] = asset;
  return asset;
}

// Counts the entries a list would have at its top level with its includes spliced in: two objects
// and an include of a file with three give 5. A placed prefab counts as one, and children are not
// counted. Each file's length is cached, so a list included from several places is read once.
std::size_t SceneLoader::listLength(const std::string& file) {
  std::lock_guard lock(mutex_);
  if (auto it = listLengths_.find(file); it != listLengths_.end()) return it->second;
  if (!validIncludePath(file)) {
    throw DataError("'" + file + "' is not a file of the data folder (\"levels/horse.json\")");
  }
  auto reading = enter(file);
  JsonDocument doc = readJsonFile(dataDir_ + "/" + file);
  if (!doc.root.is_object() || !doc.root.contains("objects") || !doc.root["objects"].is_array()) {
    doc.fail(doc.root, "a list of objects is { \"objects\": [ ... ] }");
  }
  std::size_t length = 0;
  for (const json& entry : doc.root["objects"]) {
    if (!entry.is_object() || !entry.contains("include")) {
      ++length;
    } else if (!entry["include"].is_string()) {
      doc.fail(entry, "'include' names a file of the data folder");
    } else {
      try {
        // Calls itself with the lock held and this file still on the chain, so a list that
        // includes itself ends in an error instead of endless recursion.
        length += listLength(entry["include"].get<std::string>());
      } catch (const DataError& e) {
        doc.fail(entry, "include '" + entry["include"].get<std::string>() + "': " + e.what());
      }
    }
  }
  listLengths_[file] = length;
  return length;
}

// Parses scene text given directly, with `file` serving as both the asset's name and the file
// named in errors. The result is not cached, though prefabs it places are. The lock is needed
// because they go through the shared caches.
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
  asset->file = std::make_shared<std::string>(doc.file);
  if (isPrefab) {
    bool variant = doc.root.is_object() && doc.root.contains("prefab");
    // The parser keeps a pointer to the asset's parameter list, which declareParams() fills before
    // any object is read. A variant declares none of its own: its "params" are values for the
    // prefab it is based on.
    AssetParser parser(*this, doc, *asset, variant ? nullptr : &asset->params);
    if (!variant && doc.root.is_object() && doc.root.contains("params")) {
      parser.declareParams(doc.root["params"], asset->params);
      // Must be gone before object() reads the root, which refuses "params" on an object that is
      // not a prefab instance.
      doc.root.erase("params");
    }
    // A variant's root is the other prefab's root: both write their paths from it.
    asset->scopeCount = variant ? 0 : 1;
    ObjectDesc root = parser.object(doc.root, 1);
    root.scopeRoot = 1;
    asset->scopeCount = std::max(asset->scopeCount, 1);
    asset->roots.push_back(std::move(root));
    return asset;
  }
  if (!doc.root.is_object() || !doc.root.contains("objects") || !doc.root["objects"].is_array()) {
    doc.fail(doc.root, "a scene file is { \"objects\": [ ... ] }");
  }
  for (const auto& [k, v] : doc.root.items()) {
    if (k != "objects") doc.fail(doc.root, "unknown key '" + k + "' in a scene file");
  }
  AssetParser parser(*this, doc, *asset, nullptr);
  // Objects written directly in a scene use scope 0, and the first prefab placed gets scope 1.
  parser.entries(doc.root["objects"], doc.root, asset->roots, 0);
  return asset;
}

namespace {

// A live component with the description its fields come from. The description stays in the asset,
// which must outlive the build.
struct Built {
  Component* component;
  const ComponentDesc* desc;
};

// Creates an object and its components, then its children, without setting any component field. It
// notes each prefab root in `scopes` and each component in `built`, for the second pass in
// build().
void buildObject(const ObjectDesc& d, Engine& engine, GameObject& parent,
                 std::vector<GameObject*>& scopes, std::vector<Built>& built) {
  GameObject& o = engine.createObject(d.name, &parent);
  o.setTag(d.tag);
  o.transform().setLocalPosition(d.position);
  o.transform().setLocalEulerAngles(d.rotation);
  o.transform().setLocalScale(d.scale);
  // Switched off before the components are attached, so they join an object that is already
  // inactive.
  if (!d.active) o.setActive(false);
  if (d.scopeRoot) scopes[static_cast<std::size_t>(d.scopeRoot)] = &o;
  for (const ComponentDesc& c : d.components) {
    // A component that could not be attached is left out, and its fields are never set.
    if (Component* comp = o.attachComponent(*c.type)) built.push_back({comp, &c});
  }
  for (const ObjectDesc& child : d.children)
    buildObject(child, engine, o, scopes, built);
}

// The children of the objects being built by name, so that a path through a parent of
// thousands of children costs the same as one through a parent of three. Made for a parent
// when a path first passes through it; the first child of a name is the one found, as in
// GameObject::find. Names and parents stay as built while the fields are set.
class ChildIndex {
 public:
  GameObject* operator()(const GameObject& parent, std::string_view segment) {
    // Segments starting with '#' are left to childBySegment(), as the index knows names only. The
    // segment must not be empty, because front() reads its first character.
    if (parent.childCount() < kIndexFrom || segment.front() == '#') {
      return parent.childBySegment(segment);
    }
    auto [at, made] = byParent_.try_emplace(&parent);
    if (made) {
      for (GameObject* c : parent.children())
        at->second.try_emplace(c->name(), c);
    }
    auto found = at->second.find(segment);
    return found == at->second.end() ? nullptr : found->second;
  }

 private:
  static constexpr std::size_t kIndexFrom = 16;  // fewer children: a walk is as quick
  std::unordered_map<const GameObject*, std::unordered_map<std::string_view, GameObject*>>
      byParent_;
};

// Resolves the paths of one field value: each in the scope it was written in.
class PathResolver {
 public:
  PathResolver(const FieldValue& fv, const std::vector<GameObject*>& scopes, GameObject& holder,
               ChildIndex& index)
      : fv_(fv), scopes_(scopes), holder_(holder), index_(index) {
    for (const ScopedString& e : fv.scoped)
      spots_.push_back({&fv.value.at(json::json_pointer(e.pointer)), &e});
  }

  GameObject* operator()(const json& node) {
    int scope = fv_.scope;
    const ScopedString* spot = nullptr;
    for (const auto& [at, e] : spots_) {
      if (at == &node) {
        scope = e->origin.scope;
        spot = e;
      }
    }
    // Scope 0 starts from the holder of the scene's roots, any other from the prefab root recorded
    // while building. An empty path in scope 0 would name the holder, which is not an object of
    // the scene, so it resolves to null.
    GameObject* base = scope ? scopes_[static_cast<std::size_t>(scope)] : &holder_;
    // The node must hold a string: get_ref throws json's own type error for anything else, not a
    // FieldError.
    const std::string& path = node.get_ref<const std::string&>();
    GameObject* found = !base || (scope == 0 && path.empty()) ? nullptr : base->find(path, index_);
    if (!found && spot) failed_ = spot;
    return found;
  }

  // " (given at file:line)" when the error lies in a value that came from a parameter.
  std::string givenAt() const {
    // Points to the parameter string whose path was last not found. Without one, it falls back to
    // a parameter that supplied the whole value, which covers errors that have nothing to do with
    // paths, such as a wrong type.
    const ScopedString* given = failed_;
    for (const ScopedString& e : fv_.scoped) {
      if (!given && e.pointer.empty()) given = &e;
    }
    if (!given || !given->origin.file) return "";
    return " (given at " + *given->origin.file + ":" + std::to_string(given->origin.line) + ")";
  }

 private:
  const FieldValue& fv_;
  const std::vector<GameObject*>& scopes_;
  GameObject& holder_;
  ChildIndex& index_;
  std::vector<std::pair<const json*, const ScopedString*>> spots_;
  const ScopedString* failed_ = nullptr;
};

void setField(const Built& b, const FieldValue& fv, const std::vector<GameObject*>& scopes,
              GameObject& holder, ChildIndex& index) {
  PathResolver resolver(fv, scopes, holder, index);
  FieldContext ctx;
  // The callback holds a reference to the local resolver, so it is valid only during the set()
  // call below.
  ctx.resolve = [&](const json& node) { return resolver(node); };
  try {
    fv.field->set(*b.component, fv.value, ctx);
  } catch (const FieldError& e) {
    // Adds the file and line where the field was written, which a FieldError does not get from
    // here otherwise. fv.file must be set, and the parser gives each field the file it is reading.
    throw DataError(*fv.file + ":" + std::to_string(fv.line) + ": field '" + fv.field->name +
                    "' of '" + b.component->type().name + "': " + e.what() + resolver.givenAt());
  }
}

}  // namespace

std::vector<GameObject*> SceneLoader::build(const SceneAsset& asset, Engine& engine,
                                            GameObject& holder) {
  // Slot 0 stays null so that scope numbers can be used as indexes directly.
  std::vector<GameObject*> scopes(static_cast<std::size_t>(asset.scopeCount) + 1, nullptr);
  std::vector<Built> built;
  for (const ObjectDesc& d : asset.roots)
    buildObject(d, engine, holder, scopes, built);
  ChildIndex index;
  // The second pass. By now every scope root is recorded and the objects exist, so a path may
  // point forwards, backwards or into another prefab instance. One ChildIndex serves all fields,
  // so the children of a large parent are indexed only once.
  for (const Built& b : built) {
    for (const FieldValue& fv : b.desc->fields)
      setField(b, fv, scopes, holder, index);
  }
  // Lists all the holder's children, including any it had before the call.
  std::vector<GameObject*> roots(holder.children().begin(), holder.children().end());
  return roots;
}

}  // namespace hh
