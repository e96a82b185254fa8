#pragma once
// The registry of component and behaviour types: each type's name, fields and operations.
// Scene files, delayed calls, button bindings and the headless driver reach game code only
// through these bindings. Each class binds itself in a static bind(TypeBuilder<T>&) next to its
// code; the types are listed once, in registerGameTypes() (src/GameTypes.cpp), the engine's
// layer by layer and then the game's.
//
// This header names JSON values without defining them (nlohmann/json_fwd.hpp), so a behaviour's
// header costs what it says; code that reads or builds values includes <nlohmann/json.hpp>.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>
#include "core/ErrorText.h"

namespace hh {

class Component;
class GameObject;
template <class T>
class TypeBuilder;

// Bad data for a field or an operation argument; the message says what was expected.
class FieldError : public TextError {
 public:
  using TextError::TextError;
};

namespace codec {
// The value of a JSON number that is whole (3 or 3.0) and within [min, max], else nullopt; never
// wraps (an unsigned 18446744073709551615 is out of every range).
std::optional<std::int64_t> wholeNumber(const nlohmann::json& v, std::int64_t min,
                                        std::int64_t max);
// A short quote of `v` for messages: its JSON text cut to a few dozen bytes, any bytes that are
// not valid UTF-8 replaced.
std::string excerpt(const nlohmann::json& v);
}  // namespace codec

// What field writes from data need: object paths resolve in the file or scene being read.
// `resolve` gets the path's string node inside the value being written (not a copy), so a
// reader can tell where in the data that very path was written.
struct FieldContext {
  std::function<GameObject*(const nlohmann::json& path)> resolve;
};

// Maps originals to copies while an object is instantiated, so references inside the copied
// subtree point into the copy.
struct CloneMap {
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  GameObject* map(GameObject* o) const;
  Component* map(Component* c) const;
};

enum class ArgKind { None, Int, Float, String, Bool };

struct FieldInfo {
  std::string name;
  std::string typeName;  // for messages: "int", "float[]", "GameObject", "Slider[]"
  bool isReference = false;
  bool isArray = false;
  // Component type a reference points at; nullptr for GameObject references.
  const std::type_info* refType = nullptr;
  bool writable = true;
  // References read as the target's path, or null when missing.
  std::function<nlohmann::json(const Component&)> get;
  // Throws FieldError on a value of the wrong shape; writes nothing then.
  std::function<void(Component&, const nlohmann::json&, const FieldContext&)> set;
  std::function<void(const Component&, Component&, const CloneMap&)> copy;
  // For references: the referenced objects, nullptr where missing.
  std::function<std::vector<GameObject*>(const Component&)> targets;
  // For plain data members (t.field): where the member lives in a component, so code holding
  // the member can find its binding (boundFieldName); null for accessor-bound values.
  std::function<const void*(const Component&)> address;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // The member function bound, for operations without an argument: C++ code names the
  // operation by member pointer (delayed calls), see TypeInfo::opBoundTo.
  std::any member;
  // Calls the operation; returns its result, or null for void operations. Throws FieldError
  // when the argument does not fit `arg`.
  std::function<nlohmann::json(Component&, const nlohmann::json& arg)> invoke;
};

// The per-frame steps a behaviour type may declare.
enum FrameStep : std::uint8_t {
  kFixedUpdateStep = 1,
  kUpdateStep = 2,
  kLateUpdateStep = 4,
  kBeforeDrawStep = 8,
};

struct TypeInfo {
  std::string name;
  std::size_t index = 0;  // order of registration, for tables by type (componentCast)
  const TypeInfo* base = nullptr;
  std::type_index cppType = typeid(void);
  bool isBehaviour = false;
  // Which of the per-frame steps the type declares (FrameStep bits); the engine steps a
  // behaviour only in those. Types that cannot be inspected get every step.
  std::uint8_t frameSteps = 0xff;
  std::function<std::unique_ptr<Component>()> create;  // null for abstract types
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  const FieldInfo* field(std::string_view fieldName) const;
  const OpInfo* op(std::string_view opName) const;
  // The operation bound to `member` (a pointer to a member function without arguments, as
  // given to TypeBuilder::op), or nullptr when none of this type's operations is.
  template <class M>
  const OpInfo* opBoundTo(M member) const;
  bool isA(const TypeInfo& other) const;

  // For a type registered as another name of a type (TypeRegistry::alias): that type. Its
  // components are that type's; only the name and the names of its fields differ.
  const TypeInfo* aliasOf = nullptr;
};

// Member functions without arguments, the kind that can be named as a delayed call. `Plain` is
// the pointer type without noexcept, the form operations are bound and looked up in.
template <class M>
struct NoArgMember : std::false_type {};
template <class R, class C>
struct NoArgMember<R (C::*)()> : std::true_type {
  using Class = C;
  using Plain = R (C::*)();
};
template <class R, class C>
struct NoArgMember<R (C::*)() noexcept> : NoArgMember<R (C::*)()> {};
template <class R, class C>
struct NoArgMember<R (C::*)() const> : std::true_type {
  using Class = C;
  using Plain = R (C::*)() const;
};
template <class R, class C>
struct NoArgMember<R (C::*)() const noexcept> : NoArgMember<R (C::*)() const> {};

template <class M>
const OpInfo* TypeInfo::opBoundTo(M member) const {
  using Plain = typename NoArgMember<M>::Plain;
  const Plain wanted = member;
  for (const OpInfo& o : ops) {
    const auto* bound = std::any_cast<Plain>(&o.member);
    if (bound && *bound == wanted) return &o;
  }
  return nullptr;
}

class TypeRegistry {
 public:
  static TypeRegistry& global();

  // Registers T under `name`; fields and operations of `base` (registered earlier) come first.
  template <class T>
  TypeInfo& add(std::string name, std::string_view base = {});

  // Registers `name` as another name of the registered type `existing`, for data written
  // under two names for one behaviour: placing it makes a component of `existing`, and its
  // fields are read under the names `fieldNames` gives them ({field of `existing`, its name
  // here}; the others keep theirs). Looking a component up by the C++ type finds `existing`.
  TypeInfo& alias(std::string name, std::string_view existing,
                  const std::vector<std::pair<std::string, std::string>>& fieldNames = {});

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  // The registered type of T; a programmer error when T was never registered.
  template <class T>
  const TypeInfo& of() const {
    return require(typeid(T));
  }
  const TypeInfo& require(std::type_index type) const;
  std::vector<const TypeInfo*> all() const;

 private:
  TypeInfo& create(std::string name, std::string_view base, std::type_index type);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace hh
