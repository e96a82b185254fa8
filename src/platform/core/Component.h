#pragma once
// Base of everything that sits on a scene object. Plain components hold data (widgets,
// renderers, audio); Behaviours add the life cycle.

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Handle.h"

namespace hh {

class Engine;
class GameObject;
class Transform;
struct TypeInfo;
template <class T>
class TypeBuilder;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *object_; }
  // False for a component not on any object yet (field setters must cope with that).
  bool attached() const { return object_ != nullptr; }
  Transform& transform() const;
  Engine& engine() const;
  // The registered type of this component (set when it is attached).
  const TypeInfo& type() const { return *type_; }
  HandleId handleId() const { return id_; }

  bool enabled() const { return enabled_; }
  // Behaviours run their activation or deactivation steps when this changes the outcome.
  void setEnabled(bool enabled);

  template <class T>
  T* getComponent() const;

  static void bind(TypeBuilder<Component>& t);

 protected:
  // Called after `enabled` changed; Behaviour runs its life cycle here.
  virtual void enabledChanged() {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  HandleId id_;
  bool enabled_ = true;
};

// "<Type>: <field>" for the field of `owner` that lives at `fieldAddress`: the owner's registered
// name and the name the field is bound under (t.field("trucklion", ...) on LionManager gives
// "LionManager: trucklion"). A field its type does not bind is a programmer error.
std::string boundFieldName(const Component& owner, const void* fieldAddress);

// Runs f on the target of the reference field `field` of `owner`
// (with(*this, &LionManager::trucklion, [](FollowCamera& c) { ... })). When the target is
// missing, does nothing and writes one debug line naming the field by its binding.
template <class Self, class Owner, class T, class F>
requires std::is_base_of_v<Owner, Self> && std::is_base_of_v<Component, Owner>
void with(const Self& owner, Ref<T> Owner::*field, F&& f) {
  const Ref<T>& ref = static_cast<const Owner&>(owner).*field;
  if (T* target = ref.get()) {
    std::forward<F>(f)(*target);
  } else {
    logMissing(boundFieldName(owner, &ref));
  }
}

// The same for element `index` of a list field; an index outside the list reads as missing
// ("LevelStars: starShapes[3]").
template <class Self, class Owner, class T, class F>
requires std::is_base_of_v<Owner, Self> && std::is_base_of_v<Component, Owner>
void with(const Self& owner, std::vector<Ref<T>> Owner::*field, std::size_t index, F&& f) {
  const std::vector<Ref<T>>& list = static_cast<const Owner&>(owner).*field;
  if (T* target = index < list.size() ? list[index].get() : nullptr) {
    std::forward<F>(f)(*target);
  } else {
    logMissing(boundFieldName(owner, &list) + "[" + std::to_string(index) + "]");
  }
}

}  // namespace hh
