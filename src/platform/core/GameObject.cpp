/*
 * Keeps the parent links, child order and active state of a scene object in step with the engine's
 * lists. Links are raw pointers stored on both sides, so re-parenting edits the old and new child
 * lists, or the engine's root list where there is no parent. The effective active state is cached
 * per object and pushed down the tree, while life-cycle work is handed to the engine once the
 * links and flags are set. Path lookups go down by name or index, and components are built from
 * their type's factory and owned here.
 */
#include "core/GameObject.h"

#include <algorithm>
#include <charconv>

#include "core/Behaviour.h"
#include "core/Engine.h"
#include "core/Log.h"

namespace hh {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_->activeChanged(*this);
}

void GameObject::refreshActiveInHierarchy() {
  // Reads the parent's cached value, so a refresh has to start at the topmost changed object and
  // work down.
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  for (GameObject* c : children_)
    c->refreshActiveInHierarchy();
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  // isDescendantOf starts at the parent, so an object is not its own descendant and needs the
  // separate test.
  if (parent && (parent == this || parent->isDescendantOf(*this))) {
    Log::error("setParent: '" + path() + "' cannot become a child of its own descendant");
    return;
  }
  // World values depend on the parent chain, so they are read before the links change.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 scale = transform_.lossyScale();
  bool wasActive = activeInHierarchy_;
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    engine_->rootRemoved(*this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    engine_->rootAdded(*this);
  }
  transform_.invalidateWorld();  // its world values were worked out under the old parent
  if (keepWorld) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::one();
    // A world scale of 6 under a parent scale of 2 gives a local 3; on an axis where the parent is
    // 0, the 6 is kept.
    auto safe = [](float n, float d) { return d != 0 ? n / d : n; };
    transform_.setLocalScale({safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)});
  }
  engine_->noteStructureChange();
  refreshActiveInHierarchy();
  // The engine is told only when the effective state flips, not on a plain move.
  if (wasActive != activeInHierarchy_) engine_->activeChanged(*this);
}

GameObject* GameObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

std::size_t GameObject::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<std::size_t>(it - parent_->children_.begin());
}

GameObject* GameObject::childBySegment(std::string_view segment) const {
  // "#2" picks the third child, and an index past the end gives nullptr without trying names; "#"
  // or "#2x" is matched as a name.
  if (segment.size() > 1 && segment[0] == '#') {
    std::size_t index = 0;
    auto r = std::from_chars(segment.data() + 1, segment.data() + segment.size(), index);
    if (r.ec == std::errc() && r.ptr == segment.data() + segment.size()) return child(index);
  }
  for (GameObject* c : children_) {
    if (c->name() == segment) return c;
  }
  return nullptr;
}

GameObject* GameObject::find(std::string_view path) const {
  return find(path, [](const GameObject& at, std::string_view segment) {
    return at.childBySegment(segment);
  });
}

std::string GameObject::path() const {
  // A loading holder is not part of any path: objects being built read as the scene's roots.
  return parent_ && !parent_->holder_ ? parent_->path() + "/" + name_ : name_;
}

bool GameObject::isDescendantOf(const GameObject& ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_) {
    if (p == &ancestor) return true;
  }
  return false;
}

Component* GameObject::addComponent(const TypeInfo& type) {
  Component* c = attachComponent(type);
  if (auto* b = Behaviour::of(c); b && activeInHierarchy_) engine_->refreshBehaviour(*b);
  return c;
}

Component* GameObject::attachComponent(const TypeInfo& type) {
  if (!type.create) {
    Log::error("addComponent: '" + type.name + "' cannot be created on its own");
    return nullptr;
  }
  std::unique_ptr<Component> c = type.create();
  // Type and owner are set before registration, so the engine receives a component that already
  // knows both.
  c->type_ = &type;
  c->object_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  engine_->registerComponent(*raw);
  return raw;
}

Component* GameObject::getComponent(const TypeInfo& type) const {
  for (const auto& c : components_) {
    if (c->type().isA(type)) return c.get();
  }
  return nullptr;
}

void GameObject::collectSubtree(std::vector<GameObject*>& out) {
  out.push_back(this);
  for (GameObject* c : children_)
    c->collectSubtree(out);
}

void setActive(const ObjectRef& object, bool active, std::string_view operation) {
  object.with(operation, [active](GameObject& o) { o.setActive(active); });
}

bool controlsShown(const ObjectRef& controls) {
  // get() is null for both unset and destroyed targets; only the id tells them apart.
  if (!controls.id()) return true;
  GameObject* shown = controls.get();
  return shown && shown->activeInHierarchy();
}

}  // namespace hh
