#pragma once
// Safe handles to scene objects and components. A handle holds a slot index and a generation;
// once its target is destroyed the generation no longer matches and the handle reads as missing.
// Generations are unique for the whole process, so a handle never resolves in a later engine.

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace hh {

class GameObject;
class Component;

struct HandleId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 means "no target"
  constexpr bool operator==(const HandleId&) const = default;
  explicit constexpr operator bool() const { return generation != 0; }
};

// A fresh generation number, never handed out before in this process.
std::uint32_t nextGeneration();

// Slot table behind the handles. Owns nothing: the engine owns objects and components.
template <class T>
class HandleTable {
 public:
  HandleId add(T* target) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    }
    slots_[index] = {target, nextGeneration()};
    return {index, slots_[index].generation};
  }
  void remove(HandleId id) {
    if (get(id) == nullptr) return;
    slots_[id.index] = {};
    free_.push_back(id.index);
  }
  T* get(HandleId id) const {
    if (!id || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.target : nullptr;
  }

 private:
  struct Slot {
    T* target = nullptr;
    std::uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

// Resolve against the current engine; nullptr when there is none or the target is gone.
GameObject* resolveObject(HandleId id);
Component* resolveComponent(HandleId id);
// The one debug line written when an operation meets a missing handle.
void logMissing(std::string_view operation);

// A safe reference to a GameObject or to a component of type T.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? target->handleId() : HandleId{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  // The target, or nullptr when it is missing (never set, destroyed, or of another engine).
  T* get() const {
    if constexpr (std::is_same_v<T, GameObject>) {
      return resolveObject(id_);
    } else {
      return static_cast<T*>(resolveComponent(id_));
    }
  }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  HandleId id() const { return id_; }

  // Runs f on the target; when it is missing, does nothing and writes one debug line naming
  // the operation.
  template <class F>
  void with(std::string_view operation, F&& f) const {
    if (T* target = get()) {
      std::forward<F>(f)(*target);
    } else {
      logMissing(operation);
    }
  }

 private:
  HandleId id_;
};

using ObjectRef = Ref<GameObject>;

}  // namespace hh
