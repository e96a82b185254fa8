#pragma once
// A component as one of its C++ classes, or nullptr: the answer dynamic_cast gives, asked once
// per registered type and class and then read from a table. Every component is made by its
// registered type's create(), so all components of one registered type are of one class and
// share the answer. The frame's lookups (getComponent on a few components an object) cost a
// load each instead of a walk of the class hierarchy.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace hh {

template <class T>
T* componentCast(Component* c) {
  if (!c) return nullptr;
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(c);  // an interface beside Component: no table
  } else {
    // 0: not asked yet, 1: a T, 2: not a T. Answers never change, so threads may race to
    // write the same one.
    static std::array<std::atomic<std::uint8_t>, 1024> known{};
    std::size_t i = c->type().index;
    if (i >= known.size()) return dynamic_cast<T*>(c);
    std::uint8_t k = known[i].load(std::memory_order_relaxed);
    if (k == 0) {
      k = dynamic_cast<T*>(c) ? 1 : 2;
      known[i].store(k, std::memory_order_relaxed);
    }
    return k == 1 ? static_cast<T*>(c) : nullptr;
  }
}

template <class T>
const T* componentCast(const Component* c) {
  return componentCast<T>(const_cast<Component*>(c));
}

}  // namespace hh
