#pragma once
// Template members of GameObject; included at the end of GameObject.h.

#include "core/Component.h"
#include "core/ComponentCast.h"
#include "core/TypeRegistry.h"

namespace hh {

template <class Step>
GameObject* GameObject::find(std::string_view path, Step&& step) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    std::size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    at = segment.empty() ? at : step(*at, segment);
  }
  return const_cast<GameObject*>(at);
}

template <class T>
T& GameObject::addComponent() {
  return *static_cast<T*>(addComponent(TypeRegistry::global().of<T>()));
}

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_) {
    if (auto* t = componentCast<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = componentCast<T>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (GameObject* c : children_) {
    if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (T* t = o->getComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace hh
