#pragma once
// Binding helpers: TypeBuilder<T> turns member pointers into registry fields and operations.
//
//   void Slider::bind(TypeBuilder<Slider>& t) {
//     t.property("value", &Slider::value, &Slider::setValue);
//     t.field("wholeNumbers", &Slider::wholeNumbers);
//     t.op("Reset", &Slider::reset);
//   }
//
// Field values travel as JSON: numbers, bools, strings, [x,y,z] vectors, [r,g,b,a] colours,
// object paths for references, and arrays of these. The bindings only pass values by
// reference: what reads or writes one is compiled once, in TypeBuilder.cpp, so a behaviour's
// bind() does not compile the JSON library.

#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "core/Theme.h"
#include "core/TypeRegistry.h"

namespace hh {

using nlohmann::json;

template <class M>
struct FieldCodec;

namespace codec {
[[noreturn]] void fail(const std::string& expected, const json& got);
GameObject* resolvePath(const json& v, const FieldContext& ctx);
json pathOf(const GameObject* o);
// Writes the path of `o` (null when missing) into `out`.
void writePath(const GameObject* o, json& out);
std::string typeNameOf(const std::type_info& t);
// Lists: the size of `v` (fails with "an array" when it is none), its element i, and an empty
// array written into `out` to which appendTo adds elements.
std::size_t arraySize(const json& v);
const json& arrayItem(const json& v, std::size_t i);
void makeArray(json& out);
json& appendTo(json& out);
// Field readers and operations from writers into a value, so that only TypeBuilder.cpp
// makes values.
std::function<json(const Component&)> reader(std::function<void(const Component&, json&)> write);
std::function<json(Component&, const json&)> runner(
    std::function<void(Component&, const json& arg, json& result)> run);
}  // namespace codec

// The scalar codecs; their reads and writes are defined in TypeBuilder.cpp.
template <>
struct FieldCodec<int> {
  static constexpr bool isReference = false;
  static std::string name() { return "int"; }
  static void toJson(int v, json& out);
  static int fromJson(const json& v, const FieldContext& ctx);
  static int clone(int v, const CloneMap&) { return v; }
};

template <>
struct FieldCodec<float> {
  static constexpr bool isReference = false;
  static std::string name() { return "float"; }
  static void toJson(float v, json& out);
  static float fromJson(const json& v, const FieldContext& ctx);
  static float clone(float v, const CloneMap&) { return v; }
};

template <>
struct FieldCodec<double> {
  static constexpr bool isReference = false;
  static std::string name() { return "float"; }
  static void toJson(double v, json& out);
  static double fromJson(const json& v, const FieldContext& ctx);
  static double clone(double v, const CloneMap&) { return v; }
};

template <>
struct FieldCodec<bool> {
  static constexpr bool isReference = false;
  static std::string name() { return "bool"; }
  static void toJson(bool v, json& out);
  static bool fromJson(const json& v, const FieldContext& ctx);
  static bool clone(bool v, const CloneMap&) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static constexpr bool isReference = false;
  static std::string name() { return "string"; }
  static void toJson(const std::string& v, json& out);
  static std::string fromJson(const json& v, const FieldContext& ctx);
  static std::string clone(const std::string& v, const CloneMap&) { return v; }
};

template <>
struct FieldCodec<Vec3> {
  static constexpr bool isReference = false;
  static std::string name() { return "vector"; }
  static void toJson(const Vec3& v, json& out);
  static Vec3 fromJson(const json& v, const FieldContext& ctx);
  static Vec3 clone(const Vec3& v, const CloneMap&) { return v; }
};

template <>
struct FieldCodec<Color> {
  static constexpr bool isReference = false;
  static std::string name() { return "colour"; }
  static void toJson(const Color& v, json& out);
  // A colour written out, or named from the theme ("panel").
  static Color fromJson(const json& v, const FieldContext& ctx);
  static Color clone(const Color& v, const CloneMap&) { return v; }
};

template <>
struct FieldCodec<ObjectRef> {
  static constexpr bool isReference = true;
  static std::string name() { return "GameObject"; }
  static const std::type_info* refType() { return nullptr; }
  static void toJson(const ObjectRef& r, json& out) { codec::writePath(r.get(), out); }
  static ObjectRef fromJson(const json& v, const FieldContext& ctx) {
    return codec::resolvePath(v, ctx);
  }
  static ObjectRef clone(const ObjectRef& r, const CloneMap& m) { return m.map(r.get()); }
  static void targets(const ObjectRef& r, std::vector<GameObject*>& out) { out.push_back(r.get()); }
};

template <class C>
struct FieldCodec<Ref<C>> {
  static constexpr bool isReference = true;
  static std::string name() { return codec::typeNameOf(typeid(C)); }
  static const std::type_info* refType() { return &typeid(C); }
  static void toJson(const Ref<C>& r, json& out) {
    C* c = r.get();
    codec::writePath(c ? &c->gameObject() : nullptr, out);
  }
  static Ref<C> fromJson(const json& v, const FieldContext& ctx) {
    GameObject* o = codec::resolvePath(v, ctx);
    if (!o) return {};
    C* c = o->getComponent<C>();
    if (!c) throw FieldError("object '" + o->path() + "' has no " + name());
    return c;
  }
  static Ref<C> clone(const Ref<C>& r, const CloneMap& m) {
    return dynamic_cast<C*>(m.map(r.get()));
  }
  static void targets(const Ref<C>& r, std::vector<GameObject*>& out) {
    C* c = r.get();
    out.push_back(c ? &c->gameObject() : nullptr);
  }
};

template <class E>
struct FieldCodec<std::vector<E>> {
  using Element = FieldCodec<E>;
  static constexpr bool isReference = Element::isReference;
  static std::string name() { return Element::name() + "[]"; }
  static const std::type_info* refType() { return Element::refType(); }
  static void toJson(const std::vector<E>& v, json& out) {
    codec::makeArray(out);
    for (const E& e : v)
      Element::toJson(e, codec::appendTo(out));
  }
  static std::vector<E> fromJson(const json& v, const FieldContext& ctx) {
    const std::size_t n = codec::arraySize(v);
    std::vector<E> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
      out.push_back(Element::fromJson(codec::arrayItem(v, i), ctx));
    return out;
  }
  static std::vector<E> clone(const std::vector<E>& v, const CloneMap& m) {
    std::vector<E> out;
    out.reserve(v.size());
    for (const E& e : v)
      out.push_back(Element::clone(e, m));
    return out;
  }
  static void targets(const std::vector<E>& v, std::vector<GameObject*>& out) {
    for (const E& e : v)
      Element::targets(e, out);
  }
};

namespace detail {
template <class V>
using Plain = std::remove_cvref_t<V>;

template <class A>
constexpr ArgKind argKindOf() {
  using P = Plain<A>;
  if constexpr (std::is_same_v<P, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<P, float>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<P, std::string>)
    return ArgKind::String;
  else if constexpr (std::is_same_v<P, bool>)
    return ArgKind::Bool;
  else
    static_assert(sizeof(A) == 0, "operations take no argument, or one int, float, string or bool");
}

template <class R>
void resultOf(R&& r, json& out) {
  FieldCodec<Plain<R>>::toJson(r, out);
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A plain data member, readable and writable from data.
  // Members may be declared on T or on one of its bases.
  template <class M, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& field(std::string name, M B::*member) {
    using Codec = FieldCodec<M>;
    FieldInfo f = describe<M>(std::move(name));
    f.get = codec::reader(
        [member](const Component& c, json& out) { Codec::toJson(self(c).*member, out); });
    f.set = [member](Component& c, const json& v, const FieldContext& ctx) {
      self(c).*member = Codec::fromJson(v, ctx);
    };
    f.copy = [member](const Component& from, Component& to, const CloneMap& m) {
      self(to).*member = Codec::clone(self(from).*member, m);
    };
    f.address = [member](const Component& c) -> const void* { return &(self(c).*member); };
    if constexpr (Codec::isReference) {
      f.targets = [member](const Component& c) {
        std::vector<GameObject*> out;
        Codec::targets(self(c).*member, out);
        return out;
      };
    }
    return add(std::move(f));
  }

  // A value read and written through accessors (for clamping or side effects).
  template <class R, class A, class B1, class B2>
  requires std::is_base_of_v<B1, T> && std::is_base_of_v<B2, T> TypeBuilder& property(
      std::string name, R (B1::*getter)() const, void (B2::*setter)(A)) {
    using V = detail::Plain<R>;
    using Codec = FieldCodec<V>;
    FieldInfo f = describe<V>(std::move(name));
    f.get = codec::reader(
        [getter](const Component& c, json& out) { Codec::toJson((self(c).*getter)(), out); });
    f.set = [setter](Component& c, const json& v, const FieldContext& ctx) {
      (self(c).*setter)(Codec::fromJson(v, ctx));
    };
    f.copy = [getter, setter](const Component& from, Component& to, const CloneMap& m) {
      (self(to).*setter)(Codec::clone((self(from).*getter)(), m));
    };
    return add(std::move(f));
  }

  // A value that can be read but not written from data.
  template <class R, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& readonly(std::string name, R (B::*getter)() const) {
    using V = detail::Plain<R>;
    FieldInfo f = describe<V>(std::move(name));
    f.writable = false;
    f.get = codec::reader([getter](const Component& c, json& out) {
      FieldCodec<V>::toJson((self(c).*getter)(), out);
    });
    return add(std::move(f));
  }

  // A field with hand-written accessors (for values that are not plain members).
  TypeBuilder& custom(FieldInfo f) { return add(std::move(f)); }

  template <class R, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& op(std::string name, R (B::*fn)()) {
    OpInfo o{std::move(name), ArgKind::None, fn, nullptr};
    o.invoke = codec::runner([fn](Component& c, const json&, json& result) {
      if constexpr (std::is_void_v<R>) {
        (self(c).*fn)();
      } else {
        detail::resultOf((self(c).*fn)(), result);
      }
    });
    return add(std::move(o));
  }

  template <class R, class A, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& op(std::string name, R (B::*fn)(A)) {
    using P = detail::Plain<A>;
    OpInfo o{std::move(name), detail::argKindOf<A>(), {}, nullptr};
    o.invoke = codec::runner([fn](Component& c, const json& arg, json& result) {
      P value = FieldCodec<P>::fromJson(arg, FieldContext{});
      if constexpr (std::is_void_v<R>) {
        (self(c).*fn)(value);
      } else {
        detail::resultOf((self(c).*fn)(value), result);
      }
    });
    return add(std::move(o));
  }

  // Const operations that answer a question (readiness queries and the like).
  template <class R, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& op(std::string name, R (B::*fn)() const) {
    static_assert(!std::is_void_v<R>, "a const operation must return its answer");
    OpInfo o{std::move(name), ArgKind::None, fn, nullptr};
    o.invoke = codec::runner([fn](Component& c, const json&, json& result) {
      detail::resultOf((self(c).*fn)(), result);
    });
    return add(std::move(o));
  }

  TypeInfo& info() { return info_; }

 private:
  static T& self(Component& c) { return static_cast<T&>(c); }
  static const T& self(const Component& c) { return static_cast<const T&>(c); }

  template <class V>
  static FieldInfo describe(std::string name) {
    using Codec = FieldCodec<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = Codec::name();
    f.isReference = Codec::isReference;
    f.isArray = Codec::name().ends_with("[]");
    if constexpr (Codec::isReference) f.refType = Codec::refType();
    return f;
  }

  TypeBuilder& add(FieldInfo f);
  TypeBuilder& add(OpInfo o);

  TypeInfo& info_;
};

// Replaces an inherited entry of the same name, so a derived type can re-bind a field.
template <class T>
TypeBuilder<T>& TypeBuilder<T>::add(FieldInfo f) {
  for (FieldInfo& existing : info_.fields) {
    if (existing.name == f.name) {
      existing = std::move(f);
      return *this;
    }
  }
  info_.fields.push_back(std::move(f));
  return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::add(OpInfo o) {
  for (OpInfo& existing : info_.ops) {
    if (existing.name == o.name) {
      existing = std::move(o);
      return *this;
    }
  }
  info_.ops.push_back(std::move(o));
  return *this;
}

namespace detail {
// The per-frame steps T declares. &T::update names Behaviour::update exactly when neither T nor
// a base between it and Behaviour overrides it; a declaration the registry cannot see (a
// private one, say) counts as declared.
template <class M>
constexpr bool ownStep(M) {
  return !std::is_same_v<M, void (Behaviour::*)()>;
}
template <class T>
constexpr std::uint8_t frameStepsOf() {
  std::uint8_t steps = 0;
  if constexpr (requires { &T::fixedUpdate; }) {
    if (ownStep(&T::fixedUpdate)) steps |= kFixedUpdateStep;
  } else {
    steps |= kFixedUpdateStep;
  }
  if constexpr (requires { &T::update; }) {
    if (ownStep(&T::update)) steps |= kUpdateStep;
  } else {
    steps |= kUpdateStep;
  }
  if constexpr (requires { &T::lateUpdate; }) {
    if (ownStep(&T::lateUpdate)) steps |= kLateUpdateStep;
  } else {
    steps |= kLateUpdateStep;
  }
  if constexpr (requires { &T::beforeDraw; }) {
    if (ownStep(&T::beforeDraw)) steps |= kBeforeDrawStep;
  } else {
    steps |= kBeforeDrawStep;
  }
  return steps;
}
}  // namespace detail

template <class T>
TypeInfo& TypeRegistry::add(std::string name, std::string_view base) {
  static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
  TypeInfo& info = create(std::move(name), base, typeid(T));
  info.isBehaviour = std::is_base_of_v<Behaviour, T>;
  if constexpr (std::is_base_of_v<Behaviour, T>) info.frameSteps = detail::frameStepsOf<T>();
  constexpr bool concrete =
      !std::is_abstract_v<T> && !std::is_same_v<T, Component> && !std::is_same_v<T, Behaviour>;
  if constexpr (concrete) {
    info.create = [] { return std::unique_ptr<Component>(new T()); };
  }
  TypeBuilder<T> builder(info);
  T::bind(builder);
  return info;
}

}  // namespace hh
