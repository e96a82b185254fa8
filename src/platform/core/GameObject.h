#pragma once
// A scene object: name, tag, own active flag, parent, ordered children, transform and ordered
// components. Objects are created and destroyed through the Engine, which owns them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Transform.h"

namespace hh {

class Component;
class Engine;
struct TypeInfo;

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  // Own flag set and every ancestor active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs the activation or deactivation steps of every behaviour whose state changes.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  // Re-parents this object (nullptr: a root of the current scene). With `keepWorld` the world
  // placement stays as it was; otherwise the local values are kept.
  void setParent(GameObject* parent, bool keepWorld = true);
  std::size_t childCount() const { return children_.size(); }
  // The child at `index`, or nullptr when out of range.
  GameObject* child(std::size_t index) const;
  const std::vector<GameObject*>& children() const { return children_; }
  std::size_t siblingIndex() const;
  // A descendant by relative path "A/B/#2" (a `#N` segment is the child with index N).
  GameObject* find(std::string_view path) const;
  // The same walk, each step taken by `step(parent, segment)` (a caller's index of names).
  template <class Step>
  GameObject* find(std::string_view path, Step&& step) const;
  // The child one path segment names: the first child of that name, or `#N`.
  GameObject* childBySegment(std::string_view segment) const;
  // Path from the root, e.g. "Canvas/Panel/Play".
  std::string path() const;
  bool isDescendantOf(const GameObject& ancestor) const;

  // Components, in order. Several of one type may sit on one object.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Adds a component; a behaviour on an active object is created and activated at once.
  Component* addComponent(const TypeInfo& type);
  // Adds a component without running any life-cycle step (the scene loader sets its fields
  // first, then runs Engine::activateSubtree).
  Component* attachComponent(const TypeInfo& type);
  template <class T>
  T& addComponent();
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // First component of type T on this object or a descendant (active ones only unless asked).
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;
  Component* getComponent(const TypeInfo& type) const;

  Engine& engine() const { return *engine_; }
  HandleId handleId() const { return id_; }
  bool keptAcrossLoads() const { return kept_; }
  bool destroyPending() const { return destroyPending_; }

 private:
  friend class Engine;
  void refreshActiveInHierarchy();
  void collectSubtree(std::vector<GameObject*>& out);

  Engine* engine_;
  HandleId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool kept_ = false;
  bool destroyPending_ = false;
  bool holder_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Sets the own active flag of a referenced object. A missing object changes nothing and writes
// one debug line naming `operation`.
void setActive(const ObjectRef& object, bool active, std::string_view operation);

// Sets the own active flag of the object that the field `field` of `owner` references
// (setActive(*this, &PauseCanvasHider::Pause_Canvas, false)); a missing one writes the debug line
// naming the field by its binding ("Canvas_Off: Pause_Canvas"), and an element `index` outside
// the list reads as missing.
template <class Self, class Owner>
requires std::is_base_of_v<Owner, Self> && std::is_base_of_v<Component, Owner>
void setActive(const Self& owner, ObjectRef Owner::*field, bool active) {
  with(owner, field, [active](GameObject& o) { o.setActive(active); });
}
template <class Self, class Owner>
requires std::is_base_of_v<Owner, Self> && std::is_base_of_v<Component, Owner>
void setActive(const Self& owner, std::vector<ObjectRef> Owner::*field, std::size_t index,
               bool active) {
  with(owner, field, index, [active](GameObject& o) { o.setActive(active); });
}
// The same for every element of the list, in order.
template <class Self, class Owner>
requires std::is_base_of_v<Owner, Self> && std::is_base_of_v<Component, Owner>
void setEachActive(const Self& owner, std::vector<ObjectRef> Owner::*field, bool active) {
  const std::size_t count = (static_cast<const Owner&>(owner).*field).size();
  for (std::size_t i = 0; i < count; ++i)
    setActive(owner, field, i, active);
}

// The gate of a controller's on-screen controls: true when `controls` was never set, or when
// its object is active in the hierarchy. One set in the scene but destroyed since reads as
// hidden, so a controller whose controls are gone gets no input.
bool controlsShown(const ObjectRef& controls);

}  // namespace hh

#include "core/GameObject.inl"
