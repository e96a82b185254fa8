/*
 * Keeps the descriptions of registered types and checks or converts JSON values for them. One list
 * owns the descriptions; two maps, by name and by C++ type, point into it. A derived type begins
 * with copies of its base's fields and operations, so a base has to be filled in before types are
 * derived from it. Registration mistakes go through HH_CHECK, while resolvePath reports bad data
 * by throwing FieldError.
 */
#include "core/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "core/Check.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeBuilder.h"

namespace hh {

// A pointer without an entry comes back unchanged, so references from the copy to objects outside
// the copied subtree keep their target.
GameObject* CloneMap::map(GameObject* o) const {
  auto it = objects.find(o);
  return it == objects.end() ? o : it->second;
}

Component* CloneMap::map(Component* c) const {
  auto it = components.find(c);
  return it == components.end() ? c : it->second;
}

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  for (const FieldInfo& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view opName) const {
  for (const OpInfo& o : ops) {
    if (o.name == opName) return &o;
  }
  return nullptr;
}

// Both sides are reduced from alias to original first; one step is enough because alias() refuses
// an alias as its original. If C derives from B and B from A, C.isA(A) compares C, B and A in turn
// and succeeds, while A.isA(C) runs out of bases.
bool TypeInfo::isA(const TypeInfo& other) const {
  const TypeInfo& wanted = other.aliasOf ? *other.aliasOf : other;
  for (const TypeInfo* t = aliasOf ? aliasOf : this; t; t = t->base) {
    if (t == &wanted) return true;
  }
  return false;
}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry registry;
  return registry;
}

namespace {
const char* const kWhereTypesAreListed =
    "each type is listed once, in its layer's register...Types() (src/platform/LAYER/"
    "...Types.cpp) or in registerGameTypes() (src/GameTypes.cpp)";
}  // namespace

TypeInfo& TypeRegistry::create(std::string name, std::string_view base, std::type_index type) {
  HH_CHECK(!byName_.contains(name),
           "the type name \"" + name +
               "\" is registered twice. Register it once: " + kWhereTypesAreListed);
  HH_CHECK(!byType_.contains(type), "the C++ type " + demangledName(type.name()) +
                                        " is registered twice (again as \"" + name +
                                        "\"). Register it once: " + kWhereTypesAreListed);
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->index = types_.size();
  info->cppType = type;
  if (!base.empty()) {
    const TypeInfo* b = find(base);
    HH_CHECK(b, "the base type \"" + std::string(base) + "\" of \"" + info->name +
                    "\" is not registered yet. Register bases before the types derived from "
                    "them (the engine's layers first, lowest first)");
    info->base = b;
    info->fields = b->fields;
    info->ops = b->ops;
  }
  // Stays valid after the move below, which hands over the pointer and leaves the object in place;
  // the maps rely on this too.
  TypeInfo& ref = *info;
  byName_[ref.name] = &ref;
  byType_.emplace(type, &ref);
  types_.push_back(std::move(info));
  return ref;
}

TypeInfo& TypeRegistry::alias(std::string name, std::string_view existing,
                              const std::vector<std::pair<std::string, std::string>>& fieldNames) {
  const TypeInfo* original = find(existing);
  HH_CHECK(original && !original->aliasOf,
           "\"" + name + "\" is registered as another name of \"" + std::string(existing) +
               "\", which is not registered yet (or is itself another name). Register the "
               "type first, under its own name");
  HH_CHECK(!byName_.contains(name),
           "the type name \"" + name +
               "\" is registered twice. Register it once: " + kWhereTypesAreListed);
  // The copy also takes the original's `index`, `cppType` and `create`, so tables by index treat
  // both names as one type. Fields added to the original later are not carried over.
  auto info = std::make_unique<TypeInfo>(*original);
  info->name = std::move(name);
  info->aliasOf = original;
  // Not a structured binding: clang 14 does not let the lambda below capture one.
  for (const auto& rename : fieldNames) {
    const std::string& from = rename.first;
    const std::string& to = rename.second;
    // Pairs apply in order to the names as they stand by then: {a, b} followed by {b, c} leaves
    // the field `a` called `c`, if no field was called `b` before.
    auto field = std::find_if(info->fields.begin(), info->fields.end(),
                              [&](const FieldInfo& f) { return f.name == from; });
    HH_CHECK(field != info->fields.end(), "\"" + info->name + "\" renames the field \"" + from +
                                              "\", which \"" + original->name + "\" does not have");
    field->name = to;
  }
  TypeInfo& ref = *info;
  byName_[ref.name] = &ref;
  types_.push_back(std::move(info));
  return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo& TypeRegistry::require(std::type_index type) const {
  const TypeInfo* info = find(type);
  HH_CHECK(info, "the C++ type " + demangledName(type.name()) +
                     " is used as a component but not registered. Give it a static "
                     "bind(TypeBuilder<T>&) and register it: " +
                     kWhereTypesAreListed);
  return *info;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types_)
    out.push_back(t.get());
  return out;
}

namespace codec {

// Does not return normally; resolvePath counts on that when it goes on to read the value as a
// string.
void fail(const std::string& expected, const json& got) {
  throw FieldError("expected " + expected + ", got " + excerpt(got));
}

std::optional<std::int64_t> wholeNumber(const json& v, std::int64_t min, std::int64_t max) {
  // Tested first because is_number_integer() is true for unsigned values too, and reading a large
  // one as signed would wrap.
  if (v.is_number_unsigned()) {
    const std::uint64_t u = v.get<std::uint64_t>();
    if (max < 0 || u > static_cast<std::uint64_t>(max)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) {
    const std::int64_t i = v.get<std::int64_t>();
    if (i < min || i > max) return std::nullopt;
    return i;
  }
  if (!v.is_number_float()) return std::nullopt;
  // The negated range test also turns away NaN, and the floor test lets 3.0 through but not 3.5.
  // The largest int64 becomes 2^63 as a double, one past the type's range; the 9e18 limit keeps
  // that out of the cast.
  const double d = v.get<double>();
  // Compared as doubles first, so the conversion below is always in range.
  if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max)) || std::floor(d) != d ||
      std::abs(d) >= 9e18) {
    return std::nullopt;
  }
  const auto i = static_cast<std::int64_t>(d);
  // Repeated on integers because a limit may have been rounded as a double: a `max` of
  // 9007199254740995 becomes ...996, which would let ...996 through.
  if (i < min || i > max) return std::nullopt;
  return i;
}

std::string excerpt(const json& v) {
  constexpr std::size_t kLength = 48;
  // With the default handler dump() throws on invalid UTF-8, which would hide the error being
  // reported.
  std::string text = v.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() <= kLength) return text;
  // text[cut] is the first byte dropped. If a three-byte character fills bytes 47 to 49, byte 48
  // is a continuation byte, so the cut moves back to 47 and drops the whole character.
  std::size_t cut = kLength;
  // Not inside a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  return text.substr(0, cut) + "...";
}

GameObject* resolvePath(const json& v, const FieldContext& ctx) {
  if (v.is_null()) return nullptr;
  if (!v.is_string()) fail("an object path or null", v);
  GameObject* o = ctx.resolve ? ctx.resolve(v) : nullptr;
  if (!o) throw FieldError("no object at path '" + v.get<std::string>() + "'");
  return o;
}

json pathOf(const GameObject* o) {
  return o ? json(o->path()) : json(nullptr);
}

std::string typeNameOf(const std::type_info& t) {
  const TypeInfo* info = TypeRegistry::global().find(std::type_index(t));
  return info ? info->name : "component";
}

}  // namespace codec
}  // namespace hh
