#pragma once
// Base of everything that sits on a scene object. Plain components hold data (widgets,
// renderers, audio); Behaviours add the life cycle.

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

}  // namespace hh
