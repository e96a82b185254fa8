#pragma once
// The engine: owns the scene objects, runs the frame, and holds the services behaviours use.
//
// One frame (runFrame), in order:
//   1. preferences the disk refused earlier are saved again; input is sampled; frame services
//      (the SDK stand-ins) run their due work
//   2. the main-thread dispatcher runs actions handed over by other threads
//   3. first-frame steps (start) of behaviours created since the last frame
//   4. physics: as many fixed steps as the accumulated scaled time allows; each runs every
//      behaviour's fixedUpdate, then the simulation, then contact notifications. A scene that
//      replaces another starts its fixed steps afresh (nothing left over from the old scene's
//      frames), so a scene plays the same whenever it was loaded
//   5. per-frame steps (update)
//   6. due delayed calls, then due timed routines
//   7. late per-frame steps (lateUpdate), then, in a frame that is drawn, the draw-only steps
//      (beforeDraw) and the render hook
//   8. end of frame: destroys, then a pending scene load
// Behaviours created during a frame get their start at the beginning of the next one, and no
// update, fixedUpdate or lateUpdate before it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Handle.h"
#include "core/Input.h"
#include "core/MainThreadDispatcher.h"
#include "core/Preferences.h"
#include "core/Scheduler.h"
#include "core/Time.h"

namespace hh {

class Behaviour;
class SceneManager;

// Work that runs at the start of every frame, before the dispatcher (the SDK stand-ins).
class FrameService {
 public:
  virtual ~FrameService() = default;
  virtual void beginFrame() = 0;
};

// The scene layer's end-of-frame work (a pending scene load), run after the destroys.
class SceneHost {
 public:
  virtual ~SceneHost() = default;
  virtual void endOfFrame() = 0;
};

// The physics world, stepped inside the engine's fixed step.
class PhysicsSystem {
 public:
  virtual ~PhysicsSystem() = default;
  // Simulates `dt` seconds and delivers contact notifications.
  virtual void step(float dt) = 0;
};

class Engine {
 public:
  explicit Engine(std::unique_ptr<Preferences> prefs);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine handles resolve against; at most one exists at a time.
  static Engine* current();

  // --- objects ---
  // A new active object at the end of `parent`'s children, or a new scene root.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // Copies `original`'s subtree with its components and field values. References inside the
  // subtree point into the copy. Behaviours of active copies are created and activated at once.
  // Under a parent the copy keeps the original's local placement; as a root, its world one.
  GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Takes effect at the end of the frame: deactivation, then the destruction step.
  void destroy(GameObject& object);
  void destroy(Component& component);
  // Destroys every object at once, kept ones included (shutting down).
  void destroyAll();
  // Keeps a root object (and its subtree) across scene loads.
  void keepAcrossLoads(GameObject& object);

  // Roots of the loaded scene in order, then the kept objects.
  std::vector<GameObject*> roots() const;
  // An object by path from a root ("Canvas/Panel/#2"), active or not.
  GameObject* findPath(std::string_view path) const;
  // The first active object with this name, in scene order.
  GameObject* find(std::string_view name) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  GameObject* findWithTag(std::string_view tag) const;
  // Every object, depth first in scene order, kept objects last.
  void forEachObject(const std::function<void(GameObject&)>& visit) const;
  std::size_t objectCount() const;
  // Grows whenever an object or component is created or destroyed or an object changes parent,
  // so a cache of what the hierarchy holds knows when to look again.
  std::uint64_t structureVersion() const { return structureVersion_; }

  // --- the frame ---
  void runFrame(double unscaledDt);
  const Time& time() const { return time_; }
  float timeScale() const { return time_.timeScale; }
  void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }

  // --- services ---
  Input& input() { return input_; }
  Application& app() { return app_; }
  Preferences& prefs() { return *prefs_; }
  MainThreadDispatcher& dispatcher() { return dispatcher_; }
  Scheduler& scheduler() { return scheduler_; }
  // The scenes and the build list. Defined by the scene layer (scene/SceneManager.cpp), which
  // creates the manager on first use; an engine whose code never asks has no scene layer.
  SceneManager& scenes();

  void setPhysics(PhysicsSystem* physics) { physics_ = physics; }
  PhysicsSystem* physics() const { return physics_; }
  void addFrameService(FrameService* service) { services_.push_back(service); }
  void removeFrameService(FrameService* service);
  // Frames are drawn while a render hook is set (a window); only they run the draw-only steps.
  void setRenderHook(std::function<void()> hook) { render_ = std::move(hook); }
  bool drawsFrames() const { return static_cast<bool>(render_); }
  // The app goes to the background or comes back; behaviours hear of it at the next frame.
  void setForeground(bool foreground);

  // Runs `f` for every live behaviour (enabled and active), in creation order.
  void forEachLiveBehaviour(const std::function<void(Behaviour&)>& f);

  // --- used by GameObject, Component and the scene loader ---
  Component* resolve(HandleId id) const { return components_.get(id); }
  GameObject* resolveObject(HandleId id) const { return objects_.get(id); }
  void registerComponent(Component& c);
  void activeChanged(GameObject& root);
  void refreshBehaviour(Behaviour& b);
  void rootAdded(GameObject& o);
  void noteStructureChange() { ++structureVersion_; }
  void rootRemoved(GameObject& o);
  // Destroys every object not kept across loads, at once (scene replacement), and starts the
  // fixed steps afresh for the scene that follows.
  void clearScene();
  // Destroys an object and its subtree at once, outside the frame (loading and validation).
  void destroyImmediate(GameObject& object);
  // An inactive scene root under which new objects are built before they come alive.
  GameObject& createHolder();
  // Moves the holder's children under `parent` (nullptr: scene roots), which activates them,
  // and destroys the holder.
  void releaseFromHolder(GameObject& holder, GameObject* parent);
  // Runs the creation and activation steps of every behaviour in the subtree, scene order.
  void activateSubtree(GameObject& root);

 private:
  void runStarts();
  void runPhysics();
  struct Stepped {
    std::uint64_t order;  // creation order
    Behaviour* behaviour;
  };
  void runUpdates(std::vector<Stepped>& list, void (Behaviour::*step)());
  void refreshStepping(Behaviour& b);
  void endOfFrame();
  void destroyNow(const std::vector<GameObject*>& roots);
  void destroyComponentNow(Component& c);
  void compactBehaviours();

  Time time_;
  double physicsClock_ = 0;
  Input input_;
  Application app_;
  std::unique_ptr<Preferences> prefs_;
  MainThreadDispatcher dispatcher_;
  Scheduler scheduler_;
  std::unique_ptr<SceneHost> scenes_;
  PhysicsSystem* physics_ = nullptr;
  std::vector<FrameService*> services_;
  std::function<void()> render_;
  std::vector<bool> pendingForeground_;

  HandleTable<GameObject> objects_;
  std::vector<std::unique_ptr<GameObject>> owned_;  // by slot index
  HandleTable<Component> components_;
  std::vector<GameObject*> sceneRoots_;
  std::uint64_t structureVersion_ = 0;
  std::vector<GameObject*> keptRoots_;
  std::vector<Behaviour*> behaviours_;  // creation order; entries of destroyed ones are null
  // The behaviours that take each per-frame step now (their type declares it; started, enabled
  // and active), in creation order: a scene of many inactive levels walks only what runs, and
  // what runs sits together. Kept up to date at every change of those states.
  std::vector<Stepped> fixedUpdaters_, updaters_, lateUpdaters_, drawers_;
  std::uint64_t steppingVersion_ = 0;  // grows whenever one of those lists changes
  std::uint64_t nextOrder_ = 0;
  std::vector<HandleId> pendingStart_;
  std::vector<HandleId> destroyQueue_;
  std::vector<HandleId> componentDestroyQueue_;
};

}  // namespace hh
