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
// object paths for references, and arrays of these.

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
std::string typeNameOf(const std::type_info& t);
}  // namespace codec

template <>
struct FieldCodec<int> {
  static constexpr bool isReference = false;
  static std::string name() { return "int"; }
  static json toJson(int v) { return v; }
  static int fromJson(const json& v, const FieldContext&) {
    if (auto n = codec::wholeNumber(v, INT_MIN, INT_MAX)) return static_cast<int>(*n);
    codec::fail(v.is_number() ? "an integer from -2147483648 to 2147483647" : "an integer", v);
  }
  static int clone(int v, const CloneMap&) { return v; }
};

template <>
struct FieldCodec<float> {
  static constexpr bool isReference = false;
  static std::string name() { return "float"; }
  static json toJson(float v) { return v; }
  static float fromJson(const json& v, const FieldContext&) {
    if (!v.is_number()) codec::fail("a number", v);
    if (!(std::abs(v.get<double>()) <= FLT_MAX)) codec::fail("a number within a float's range", v);
    return v.get<float>();
  }
  static float clone(float v, const CloneMap&) { return v; }
};

template <>
struct FieldCodec<double> {
  static constexpr bool isReference = false;
  static std::string name() { return "float"; }
  static json toJson(double v) { return v; }
  static double fromJson(const json& v, const FieldContext&) {
    if (!v.is_number()) codec::fail("a number", v);
    return v.get<double>();
  }
  static double clone(double v, const CloneMap&) { return v; }
};

template <>
struct FieldCodec<bool> {
  static constexpr bool isReference = false;
  static std::string name() { return "bool"; }
  static json toJson(bool v) { return v; }
  static bool fromJson(const json& v, const FieldContext&) {
    if (!v.is_boolean()) codec::fail("true or false", v);
    return v.get<bool>();
  }
  static bool clone(bool v, const CloneMap&) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static constexpr bool isReference = false;
  static std::string name() { return "string"; }
  static json toJson(const std::string& v) { return v; }
  static std::string fromJson(const json& v, const FieldContext&) {
    if (!v.is_string()) codec::fail("a string", v);
    return v.get<std::string>();
  }
  static std::string clone(const std::string& v, const CloneMap&) { return v; }
};

template <>
struct FieldCodec<Vec3> {
  static constexpr bool isReference = false;
  static std::string name() { return "vector"; }
  static json toJson(Vec3 v) { return json::array({v.x, v.y, v.z}); }
  static Vec3 fromJson(const json& v, const FieldContext& ctx) {
    if (!v.is_array() || v.size() != 3) codec::fail("[x, y, z]", v);
    using Element = FieldCodec<float>;
    return {Element::fromJson(v[0], ctx), Element::fromJson(v[1], ctx),
            Element::fromJson(v[2], ctx)};
  }
  static Vec3 clone(Vec3 v, const CloneMap&) { return v; }
};

template <>
struct FieldCodec<Color> {
  static constexpr bool isReference = false;
  static std::string name() { return "colour"; }
  static json toJson(Color c) { return json::array({c.r, c.g, c.b, c.a}); }
  // A colour written out, or named from the theme ("panel").
  static Color fromJson(const json& v, const FieldContext& ctx) {
    if (v.is_string()) {
      if (std::optional<Color> c = Theme::current().colour(v.get<std::string>())) return *c;
      throw FieldError("no colour '" + v.get<std::string>() + "' in the theme (it has " +
                       Theme::current().colourNames() + ")");
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
      codec::fail("[r, g, b], [r, g, b, a] or a colour of the theme", v);
    }
    using Element = FieldCodec<float>;
    return {Element::fromJson(v[0], ctx), Element::fromJson(v[1], ctx),
            Element::fromJson(v[2], ctx), v.size() == 4 ? Element::fromJson(v[3], ctx) : 1.0f};
  }
  static Color clone(Color c, const CloneMap&) { return c; }
};

template <>
struct FieldCodec<ObjectRef> {
  static constexpr bool isReference = true;
  static std::string name() { return "GameObject"; }
  static const std::type_info* refType() { return nullptr; }
  static json toJson(const ObjectRef& r) { return codec::pathOf(r.get()); }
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
  static json toJson(const Ref<C>& r) {
    C* c = r.get();
    return codec::pathOf(c ? &c->gameObject() : nullptr);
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
  static json toJson(const std::vector<E>& v) {
    json out = json::array();
    for (const E& e : v)
      out.push_back(Element::toJson(e));
    return out;
  }
  static std::vector<E> fromJson(const json& v, const FieldContext& ctx) {
    if (!v.is_array()) codec::fail("an array", v);
    std::vector<E> out;
    out.reserve(v.size());
    for (const json& e : v)
      out.push_back(Element::fromJson(e, ctx));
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
json resultOf(R&& r) {
  return FieldCodec<Plain<R>>::toJson(r);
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
    f.get = [member](const Component& c) { return Codec::toJson(self(c).*member); };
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
    f.get = [getter](const Component& c) { return Codec::toJson((self(c).*getter)()); };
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
    f.get = [getter](const Component& c) { return FieldCodec<V>::toJson((self(c).*getter)()); };
    return add(std::move(f));
  }

  // A field with hand-written accessors (for values that are not plain members).
  TypeBuilder& custom(FieldInfo f) { return add(std::move(f)); }

  template <class R, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& op(std::string name, R (B::*fn)()) {
    OpInfo o{std::move(name), ArgKind::None, fn, nullptr};
    o.invoke = [fn](Component& c, const json&) -> json {
      if constexpr (std::is_void_v<R>) {
        (self(c).*fn)();
        return nullptr;
      } else {
        return detail::resultOf((self(c).*fn)());
      }
    };
    return add(std::move(o));
  }

  template <class R, class A, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& op(std::string name, R (B::*fn)(A)) {
    using P = detail::Plain<A>;
    OpInfo o{std::move(name), detail::argKindOf<A>(), {}, nullptr};
    o.invoke = [fn](Component& c, const json& arg) -> json {
      P value = FieldCodec<P>::fromJson(arg, FieldContext{});
      if constexpr (std::is_void_v<R>) {
        (self(c).*fn)(value);
        return nullptr;
      } else {
        return detail::resultOf((self(c).*fn)(value));
      }
    };
    return add(std::move(o));
  }

  // Const operations that answer a question (readiness queries and the like).
  template <class R, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& op(std::string name, R (B::*fn)() const) {
    static_assert(!std::is_void_v<R>, "a const operation must return its answer");
    OpInfo o{std::move(name), ArgKind::None, fn, nullptr};
    o.invoke = [fn](Component& c, const json&) -> json {
      return detail::resultOf((self(c).*fn)());
    };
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
