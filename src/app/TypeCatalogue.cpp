/*
 * Turns the type registry into one Markdown string without changing the registry. Types are first
 * sorted into buckets by the folder of the header that declares them, found by matching the C++
 * class name against a table compiled into the program. The buckets are then printed in the order
 * of the layer table, and whatever matched no layer follows at the end. The data name and the C++
 * class name are separate things here: the first is what entries are titled and sorted by, the
 * second is the key to the header table.
 */
#include "app/TypeCatalogue.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <typeindex>
#include <vector>

#include "core/Check.h"
#include "core/TypeRegistry.h"

namespace hh {
namespace {

// The string views handed out from this table point at static text, so copies of an entry, and the
// folder names cut from it, stay valid for the whole run.
constexpr HeaderContract kContracts[] = {
#include "TypeContracts.inc"
};

// The layers in the order they build on one another, with the folder each lives in.
struct Layer {
  std::string_view folder;  // the header's folder under src/
  std::string_view title;
};
// The order here is the order of sections on the page. A folder must equal a header's whole path
// before the file name: a header in a subfolder of `world` would not match `world` and would land
// in a section of its own.
constexpr std::array kLayers{
    Layer{"platform/core", "Engine: core (src/platform/core/, hh_core)"},
    Layer{"platform/scene", "Engine: scene (src/platform/scene/, hh_scene)"},
    Layer{"platform/ui", "Engine: widgets (src/platform/ui/, hh_ui)"},
    Layer{"platform/audio", "Engine: audio (src/platform/audio/, hh_audio)"},
    Layer{"platform/physics", "Engine: physics (src/platform/physics/, hh_physics)"},
    Layer{"platform/services", "Engine: services (src/platform/services/, hh_services)"},
    Layer{"platform/kits", "Engine: kits (src/platform/kits/, hh_kits)"},
    Layer{"platform/render", "Engine: rendering (src/platform/render/, hh_render)"},
    Layer{"flow", "Game: flow (src/flow/)"},
    Layer{"missions", "Game: missions (src/missions/)"},
    Layer{"world", "Game: world (src/world/)"},
    Layer{"rewards", "Game: rewards (src/rewards/)"},
    Layer{"ads", "Game: ads (src/ads/)"},
};
constexpr std::string_view kElsewhere = "Declared elsewhere";

// The result has to be spelled as in the contract table, which holds unqualified names:
// `hh::Transform` becomes `Transform`. Only a leading `hh::` is cut.
std::string className(const TypeInfo& t) {
  std::string name = demangledName(t.cppType.name());
  if (name.starts_with("hh::")) name.erase(0, 4);
  return name;
}

// `platform/core/Transform.h` gives `platform/core`. With no slash at all, rfind returns npos and
// the whole text comes back.
std::string_view folderOf(std::string_view header) {
  return header.substr(0, header.rfind('/'));
}

const char* argName(ArgKind k) {
  switch (k) {
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::String:
      return "string";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::None:
      break;
  }
  // An operation without an argument gets an empty name, so describe() prints it as `name()`.
  return "";
}

// A field's kind; a reference names its target's registered type, which may have been
// registered after the field was bound.
std::string fieldType(const TypeRegistry& registry, const FieldInfo& f) {
  if (!f.refType) return f.typeName;
  const TypeInfo* target = registry.find(std::type_index(*f.refType));
  if (!target) return f.typeName;
  return target->name + (f.isArray ? "[]" : "");
}

void describe(std::ostream& out, const TypeRegistry& registry, const TypeInfo& t) {
  const std::string cpp = className(t);
  std::optional<HeaderContract> contract = headerContract(cpp);
  out << "### " << t.name << "\n\n`" << cpp << '`';
  if (contract) out << " in `src/" << contract->header << "`: " << contract->sentence;
  out << "\n\n";
  if (t.aliasOf)
    out << "- another name of `" << t.aliasOf->name << "`, with its fields named as below\n";
  if (t.base) out << "- extends `" << t.base->name << "`\n";
  if (!t.create) out << "- abstract: placed only as one of the types that extend it\n";

  // What the type adds to its base (a field it binds again is listed where it was first bound).
  std::size_t ownFields = t.base ? t.base->fields.size() : 0;
  std::size_t ownOps = t.base ? t.base->ops.size() : 0;
  // The base's fields are taken to stand first in the list, so starting at their count skips them:
  // with 3 in the base and 5 here, indexes 3 and 4 are printed. When the type adds none, the
  // bullet is left out. Operations below work the same way.
  if (ownFields < t.fields.size()) {
    out << "- fields:";
    for (std::size_t i = ownFields; i < t.fields.size(); ++i) {
      const FieldInfo& f = t.fields[i];
      out << (i == ownFields ? " " : ", ") << '`' << f.name << "` " << fieldType(registry, f);
      if (!f.writable) out << " (read-only)";
    }
    out << '\n';
  }
  if (ownOps < t.ops.size()) {
    out << "- operations:";
    for (std::size_t i = ownOps; i < t.ops.size(); ++i) {
      const OpInfo& o = t.ops[i];
      out << (i == ownOps ? " " : ", ") << '`' << o.name << '(' << argName(o.arg) << ")`";
    }
    out << '\n';
  }
  out << '\n';
}

}  // namespace

// The match is exact and the first entry wins. A class without an entry is still catalogued, but
// with no header or sentence and under the last-resort heading.
std::optional<HeaderContract> headerContract(std::string_view className) {
  for (const HeaderContract& c : kContracts) {
    if (c.className == className) return c;
  }
  return std::nullopt;
}

std::string typeCatalogue(const TypeRegistry& registry) {
  // The keys are views into static text (the contract table or kElsewhere), so they outlive the
  // optional they are read from in the loop.
  std::map<std::string_view, std::vector<const TypeInfo*>> byFolder;
  for (const TypeInfo* t : registry.all()) {
    std::optional<HeaderContract> c = headerContract(className(*t));
    byFolder[c ? folderOf(c->header) : kElsewhere].push_back(t);
  }
  std::ostringstream out;
  out << "# The registered types\n\n"
         "Every type that scenes, prefabs, button bindings, delayed calls and the driver can "
         "name,\n"
         "grouped by layer, the engine's lowest first; within a layer by data name. Each entry\n"
         "gives the data name, the C++ class with its header and the first sentence of its\n"
         "contract, what it extends, and the fields and operations it binds (those of its base\n"
         "are listed with the base). Written by `herdhaul --list-types`; regenerate this page\n"
         "with `build/bin/herdhaul --list-types > docs/types.md`.\n\n";
  // Takes the list by value, so sorting leaves the buckets alone. Sorting by data name also keeps
  // the page independent of the order in which types were registered.
  auto section = [&](std::string_view title, std::vector<const TypeInfo*> types) {
    if (types.empty()) return;
    std::sort(types.begin(), types.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    out << "## " << title << "\n\n";
    for (const TypeInfo* t : types)
      describe(out, registry, *t);
  };
  for (const Layer& layer : kLayers) {
    auto found = byFolder.find(layer.folder);
    if (found == byFolder.end()) continue;
    section(layer.title, found->second);
    // A printed bucket is removed, which leaves exactly the unmatched ones for the loop below.
    byFolder.erase(found);
  }
  // No type is dropped: a folder missing from kLayers appears here with its bare path as the
  // heading.
  for (auto& [folder, types] : byFolder)
    section(folder == kElsewhere ? kElsewhere : folder, types);
  std::string text = out.str();
  // Entries end in a blank line; this trims the end of the page to a single newline.
  while (text.ends_with("\n\n"))
    text.pop_back();
  return text;
}

}  // namespace hh
