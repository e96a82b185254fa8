/*
 * Owns the scene objects, keeps the tables that turn handles into pointers, and drives the life
 * cycle and the frame. New objects join a parent or the root lists; copies are built under an
 * inactive holder and released as a set, and only then do their behaviours wake. runFrame starts,
 * steps and draws the live ones, while requests to destroy wait in queues until endOfFrame.
 * Because callbacks can change the hierarchy, pending work is kept as ids and looked up again when
 * its turn comes. One engine at a time is current, and the free resolve functions go through it.
 */
#include "core/Engine.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "core/Behaviour.h"
#include "core/Check.h"
#include "core/Log.h"

namespace hh {
namespace {
Engine* g_current = nullptr;
std::atomic<std::uint32_t> g_generation{0};
}  // namespace

// Wraparound skips 0: after 4294967295 the increment gives 0, and a second one returns 1.
std::uint32_t nextGeneration() {
  std::uint32_t g = ++g_generation;
  return g != 0 ? g : ++g_generation;  // 0 is "no target"
}

GameObject* resolveObject(HandleId id) {
  return g_current ? g_current->resolveObject(id) : nullptr;
}
Component* resolveComponent(HandleId id) {
  return g_current ? g_current->resolve(id) : nullptr;
}
void logMissing(std::string_view operation) {
  Log::debug("missing reference: " + std::string(operation));
}

Engine::Engine(std::unique_ptr<Preferences> prefs)
    : prefs_(prefs ? std::move(prefs) : makeMemoryPreferences()), scheduler_(time_) {
  HH_CHECK(!g_current,
           "a second Engine was created while one exists; handles resolve against the one "
           "engine. Destroy the old engine before making a new one");
  g_current = this;
}

Engine::~Engine() {
  // Runs while g_current is still set, so that handles resolve inside onDisable and onDestroy.
  destroyAll();
  scenes_.reset();
  g_current = nullptr;
}

Engine* Engine::current() {
  return g_current;
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject& Engine::createObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *owned;
  o.id_ = objects_.add(&o);
  // The handle's index is also the slot in owned_, so destroyNow can free an object from its id
  // alone.
  if (owned_.size() <= o.id_.index) owned_.resize(o.id_.index + 1);
  owned_[o.id_.index] = std::move(owned);
  o.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&o);
  } else {
    sceneRoots_.push_back(&o);
  }
  // A child of an inactive parent begins inactive, which is how the holder keeps new objects
  // asleep.
  o.activeInHierarchy_ = !parent || parent->activeInHierarchy_;
  noteStructureChange();
  return o;
}

namespace {
// Recreates the tree without its field values: it notes original and copy in map and pairs, and
// instantiate fills the fields in afterwards.
void cloneTree(Engine& engine, const GameObject& from, GameObject* parent, CloneMap& map,
               std::vector<std::pair<const Component*, Component*>>& pairs) {
  GameObject& to = engine.createObject(from.name(), parent);
  to.setTag(from.tag());
  to.transform().setLocalPosition(from.transform().localPosition());
  to.transform().setLocalRotation(from.transform().localRotation());
  to.transform().setLocalScale(from.transform().localScale());
  map.objects[&from] = &to;
  for (const auto& c : from.components()) {
    Component* copy = to.attachComponent(c->type());
    if (!copy) continue;
    map.components[c.get()] = copy;
    pairs.emplace_back(c.get(), copy);
  }
  for (GameObject* child : from.children())
    cloneTree(engine, *child, &to, map, pairs);
  // Own flags last, so the copy's activation runs once, from its root.
  if (!from.activeSelf()) to.setActive(false);
}
}  // namespace

GameObject& Engine::instantiate(const GameObject& original, GameObject* parent) {
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  // Built inside an inactive holder so no behaviour runs before its fields are copied.
  GameObject& holder = createHolder();
  cloneTree(*this, original, &holder, map, pairs);
  GameObject* root = holder.children_.front();
  // Copying waits until the whole tree exists, so map already knows the copy of every object when
  // a field is carried over.
  for (auto& [from, to] : pairs) {
    for (const FieldInfo& f : from->type().fields) {
      if (f.copy) f.copy(*from, *to, map);
    }
  }
  // A copy with no parent takes the original's world placement as its local one. An original at 1
  // under an unrotated, unscaled parent at 10 yields a root at 11; given a parent, the copy keeps
  // the local 1.
  if (!parent) {
    root->transform().setLocalPosition(original.transform().position());
    root->transform().setLocalRotation(original.transform().rotation());
    root->transform().setLocalScale(original.transform().lossyScale());
  }
  releaseFromHolder(holder, parent);
  return *root;
}

// Only queues the object for endOfFrame; the flag makes a second request do nothing.
void Engine::destroy(GameObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.push_back(object.id_);
}

// A component queued twice is destroyed once, as the second id no longer resolves.
void Engine::destroy(Component& component) {
  componentDestroyQueue_.push_back(component.id_);
}

// Keeping works on whole trees: the request climbs to the root, which moves to the list that
// clearScene leaves alone.
void Engine::keepAcrossLoads(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_)
    root = root->parent_;
  if (root->kept_) return;
  root->kept_ = true;
  std::erase(sceneRoots_, root);
  keptRoots_.push_back(root);
  noteStructureChange();
}

std::vector<GameObject*> Engine::roots() const {
  std::vector<GameObject*> out = sceneRoots_;
  out.insert(out.end(), keptRoots_.begin(), keptRoots_.end());
  return out;
}

// The path a/b/c looks for b/c under each root named a. A root without it does not end the search,
// since several roots may share a name.
GameObject* Engine::findPath(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
  for (GameObject* r : roots()) {
    if (r->name() == first) {
      if (GameObject* found = r->find(rest)) return found;
    }
  }
  return nullptr;
}

void Engine::forEachObject(const std::function<void(GameObject&)>& visit) const {
  // Pointers are gathered before the first visit, so visit may create or move objects, but it must
  // not free one still to come.
  std::vector<GameObject*> all;
  for (GameObject* r : roots())
    r->collectSubtree(all);
  for (GameObject* o : all)
    visit(*o);
}

std::size_t Engine::objectCount() const {
  std::size_t n = 0;
  forEachObject([&](GameObject&) { ++n; });
  return n;
}

GameObject* Engine::find(std::string_view name) const {
  GameObject* found = nullptr;
  forEachObject([&](GameObject& o) {
    if (!found && o.activeInHierarchy() && o.name() == name) found = &o;
  });
  return found;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  forEachObject([&](GameObject& o) {
    if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
  });
  return out;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  auto all = findAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

void Engine::rootAdded(GameObject& o) {
  if (o.kept_) {
    keptRoots_.push_back(&o);
  } else {
    sceneRoots_.push_back(&o);
  }
}

void Engine::rootRemoved(GameObject& o) {
  std::erase(sceneRoots_, &o);
  std::erase(keptRoots_, &o);
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void Engine::registerComponent(Component& c) {
  c.id_ = components_.add(&c);
  noteStructureChange();
  auto* b = Behaviour::of(&c);
  if (!b) return;
  behaviours_.push_back(b);
  b->order_ = nextOrder_++;
}

// Puts the behaviour in or takes it out of the lists of the steps its type declares, so that
// they hold exactly the behaviours that are started, live and not destroyed.
void Engine::refreshStepping(Behaviour& b) {
  bool want = b.live_ && b.started_ && !b.destroyed_;
  if (want == b.stepping_) return;
  b.stepping_ = want;
  // Tells a runUpdates walk in progress that its index may be stale.
  ++steppingVersion_;
  auto before = [](const Stepped& s, std::uint64_t order) { return s.order < order; };
  std::uint8_t steps = b.type().frameSteps;
  for (auto [bit, list] :
       {std::pair{kFixedUpdateStep, &fixedUpdaters_}, std::pair{kUpdateStep, &updaters_},
        std::pair{kLateUpdateStep, &lateUpdaters_}, std::pair{kBeforeDrawStep, &drawers_}}) {
    if (!(steps & bit)) continue;
    // Each list is sorted by order_. If it holds 2, 5 and 9 and behaviour 4 starts, lower_bound
    // points at 5 and 4 goes in before it.
    auto at = std::lower_bound(list->begin(), list->end(), b.order_, before);
    if (want) {
      list->insert(at, {b.order_, &b});
    } else if (at != list->end() && at->behaviour == &b) {
      list->erase(at);
    }
  }
}

void Engine::activeChanged(GameObject& root) {
  root.refreshActiveInHierarchy();
  activateSubtree(root);
}

// Visits the subtree in scene order; each behaviour gets its creation step (first time only)
// followed at once by its activation step, or its deactivation step when it went inactive.
// Callbacks may change the hierarchy, so every step re-reads the current state.
void Engine::activateSubtree(GameObject& root) {
  HandleId rootId = root.id_;
  std::vector<HandleId> ids;
  for (const auto& c : root.components_)
    ids.push_back(c->id_);
  for (HandleId id : ids) {
    if (auto* b = Behaviour::of(components_.get(id))) refreshBehaviour(*b);
  }
  // The callbacks above may have destroyed root, so it is looked up again by id before its
  // children are read.
  GameObject* self = objects_.get(rootId);
  if (!self) return;
  std::vector<HandleId> children;
  for (GameObject* c : self->children_)
    children.push_back(c->id_);
  for (HandleId id : children) {
    if (GameObject* c = objects_.get(id)) activateSubtree(*c);
  }
}

void Engine::refreshBehaviour(Behaviour& b) {
  if (b.destroyed_) return;
  GameObject& o = b.gameObject();
  // awake depends on the object only, so it also runs for a disabled component, once in its
  // lifetime.
  if (o.activeInHierarchy_ && !b.awoken_) {
    b.awoken_ = true;
    b.awake();
  }
  // Read after awake, which may have disabled the component or deactivated the object.
  bool want = b.enabled() && o.activeInHierarchy_ && !b.destroyed_;
  if (want && !b.live_) {
    // Set before onEnable, so a nested call finds the behaviour live and does not enable it twice.
    b.live_ = true;
    refreshStepping(b);
    b.onEnable();
    if (!b.started_ && !b.startQueued_) {
      b.startQueued_ = true;
      pendingStart_.push_back(b.handleId());
    }
  } else if (!want && b.live_) {
    b.live_ = false;
    refreshStepping(b);
    b.onDisable();
  }
  // Routines are stopped when the object is inactive; disabling just the behaviour leaves them
  // running.
  if (!o.activeInHierarchy_) scheduler_.stopRoutines(b);
}

void Engine::forEachLiveBehaviour(const std::function<void(Behaviour&)>& f) {
  std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->live_ && !b->destroyed_) f(*b);
  }
}

void Engine::setForeground(bool foreground) {
  pendingForeground_.push_back(foreground);
}

void Engine::removeFrameService(FrameService* service) {
  std::erase(services_, service);
}

// ---------------------------------------------------------------------------------------------
// The frame (order in Engine.h)

void Engine::runFrame(double unscaledDt) {
  ++time_.frame;
  time_.unscaledDeltaTime = static_cast<float>(unscaledDt);
  // With timeScale 0.5, a frame of 0.02 s gives a deltaTime of 0.01 while unscaledDeltaTime stays
  // 0.02.
  time_.deltaTime = static_cast<float>(unscaledDt * time_.timeScale);
  time_.time += unscaledDt * static_cast<double>(time_.timeScale);
  time_.unscaledTime += unscaledDt;

  // What the disk refused in an earlier frame gets another chance before this one writes more.
  prefs_->retrySaving();
  input_.sample();
  // Emptying the queue first leaves reports made by the callbacks for the next frame.
  for (bool fg : std::exchange(pendingForeground_, {})) {
    if (fg == app_.foreground()) continue;
    app_.setForeground(fg);
    forEachLiveBehaviour([fg](Behaviour& b) { b.onApplicationPause(!fg); });
  }
  for (FrameService* s : std::vector<FrameService*>(services_))
    s->beginFrame();
  dispatcher_.runPending();
  runStarts();
  runPhysics();
  runUpdates(updaters_, &Behaviour::update);
  scheduler_.runDue();
  runUpdates(lateUpdaters_, &Behaviour::lateUpdate);
  if (render_) {
    // Without a render_ callback the frame skips beforeDraw as well.
    runUpdates(drawers_, &Behaviour::beforeDraw);
    render_();
  }
  endOfFrame();
}

void Engine::runStarts() {
  // Behaviours that come alive during a start() land in the fresh queue and start next frame.
  for (HandleId id : std::exchange(pendingStart_, {})) {
    auto* b = Behaviour::of(components_.get(id));
    if (!b) continue;
    // Cleared even when start() is not run, so a behaviour disabled in the meantime is queued
    // again on its next activation.
    b->startQueued_ = false;
    if (b->live_ && !b->started_ && !b->destroyed_) {
      b->started_ = true;
      // From here the behaviour is in its stepping lists, so its first update can follow in this
      // same frame.
      refreshStepping(*b);
      b->start();
    }
  }
}

void Engine::runPhysics() {
  const double step = time_.fixedDeltaTime;
  physicsClock_ += static_cast<double>(time_.deltaTime);
  float frameDelta = time_.deltaTime;
  // Time left over carries to the next frame: with a step of 0.02, a deltaTime of 0.05 runs two
  // steps and leaves 0.01. The 1e-9 keeps rounding from delaying a step that is due.
  // fixedDeltaTime must be above zero for the loop to end.
  while (physicsClock_ >= step - 1e-9) {
    physicsClock_ -= step;
    time_.inFixedStep = true;
    // Code called in a fixed step reads the step length as deltaTime; the frame's value is put
    // back after the loop.
    time_.deltaTime = time_.fixedDeltaTime;
    runUpdates(fixedUpdaters_, &Behaviour::fixedUpdate);
    if (physics_) physics_->step(time_.fixedDeltaTime);
    time_.inFixedStep = false;
  }
  time_.deltaTime = frameDelta;
}

// A step may enable, disable or destroy behaviours: the list then changed under the walk, which
// goes on from the first behaviour created after the one just stepped. So each behaviour is
// stepped when it comes up in creation order if it is stepping then, as the state stood then.
void Engine::runUpdates(std::vector<Stepped>& list, void (Behaviour::*stepFn)()) {
  for (std::size_t i = 0; i < list.size();) {
    Stepped s = list[i];
    std::uint64_t version = steppingVersion_;
    (s.behaviour->*stepFn)();
    if (steppingVersion_ == version) {
      ++i;
      continue;
    }
    auto after = [](std::uint64_t order, const Stepped& x) { return order < x.order; };
    // If the list is 3, 5, 8 and stepping 5 removes 3, the result is index 1, behaviour 8; a plain
    // ++i would have passed it over.
    i = static_cast<std::size_t>(std::upper_bound(list.begin(), list.end(), s.order, after) -
                                 list.begin());
  }
}

void Engine::endOfFrame() {
  // Destruction steps may destroy more; a few rounds settle any sane chain.
  for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty());
       ++round) {
    // Components go before objects, so objects queued by their callbacks are handled in this same
    // round. What is left after 16 rounds waits for the next frame.
    for (HandleId id : std::exchange(componentDestroyQueue_, {})) {
      if (Component* c = components_.get(id)) destroyComponentNow(*c);
    }
    std::vector<GameObject*> roots;
    for (HandleId id : std::exchange(destroyQueue_, {})) {
      GameObject* o = objects_.get(id);
      if (!o) continue;
      // destroyNow takes whole subtrees, so an object under a doomed ancestor must not be listed
      // too, or it would be collected twice.
      bool ancestorQueued = false;
      for (GameObject* p = o->parent_; p; p = p->parent_)
        ancestorQueued |= p->destroyPending_;
      if (!ancestorQueued) roots.push_back(o);
    }
    destroyNow(roots);
  }
  if (scenes_) scenes_->endOfFrame();
}

void Engine::destroyAll() {
  destroyNow(roots());
}

void Engine::clearScene() {
  destroyNow(std::vector<GameObject*>(sceneRoots_));
  // Drops leftover fixed-step time, which would otherwise carry into the next scene.
  physicsClock_ = 0;
}

void Engine::destroyImmediate(GameObject& object) {
  destroyNow({&object});
}

GameObject& Engine::createHolder() {
  GameObject& holder = createObject("(loading)", nullptr);
  holder.activeSelf_ = false;
  holder.activeInHierarchy_ = false;
  holder.holder_ = true;
  return holder;
}

void Engine::releaseFromHolder(GameObject& holder, GameObject* parent) {
  // Every object is in place before the first creation step runs, so creation steps can find
  // any object of the new set by name.
  std::vector<GameObject*> moved = std::exchange(holder.children_, {});
  for (GameObject* r : moved) {
    r->parent_ = parent;
    if (parent) {
      parent->children_.push_back(r);
    } else {
      rootAdded(*r);
    }
    r->transform().invalidateWorld();
    r->refreshActiveInHierarchy();
  }
  // The holder's child list was emptied above, so the released objects do not go with it.
  destroyNow({&holder});
  std::vector<HandleId> ids;
  for (GameObject* r : moved)
    ids.push_back(r->id_);
  for (HandleId id : ids) {
    if (GameObject* r = objects_.get(id)) activateSubtree(*r);
  }
}

// Disables every live behaviour, then runs onDestroy on those that had awoken, and frees memory
// only after that, so callbacks can still reach the whole dying set. No root in the list may lie
// inside another.
void Engine::destroyNow(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> all;
  for (GameObject* r : roots)
    r->collectSubtree(all);
  std::vector<Behaviour*> dying;
  for (GameObject* o : all) {
    o->destroyPending_ = true;
    for (auto& c : o->components_) {
      if (auto* b = Behaviour::of(c.get())) dying.push_back(b);
    }
  }
  for (Behaviour* b : dying) {
    if (b->live_) {
      b->live_ = false;
      refreshStepping(*b);
      b->onDisable();
    }
  }
  for (Behaviour* b : dying) {
    b->destroyed_ = true;
    refreshStepping(*b);
    if (b->awoken_) b->onDestroy();
  }
  // The scheduler and behaviours_ must drop their pointers before the objects are freed below.
  scheduler_.forget(std::vector<const Behaviour*>(dying.begin(), dying.end()));
  compactBehaviours();
  // One pass over the root lists however many roots go (a scene being cleared).
  std::unordered_set<const GameObject*> leavingRoots;
  for (GameObject* r : roots) {
    if (r->parent_) {
      std::erase(r->parent_->children_, r);
    } else {
      leavingRoots.insert(r);
    }
  }
  if (!leavingRoots.empty()) {
    auto leaving = [&](GameObject* o) { return leavingRoots.contains(o); };
    std::erase_if(sceneRoots_, leaving);
    std::erase_if(keptRoots_, leaving);
  }
  noteStructureChange();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* o = *it;
    for (auto& c : o->components_)
      components_.remove(c->id_);
    // Copied out, since reset() destroys the object that holds it.
    HandleId id = o->id_;
    objects_.remove(id);
    owned_[id.index].reset();
  }
}

void Engine::destroyComponentNow(Component& c) {
  if (auto* b = Behaviour::of(&c)) {
    if (b->live_) {
      b->live_ = false;
      refreshStepping(*b);
      b->onDisable();
    }
    b->destroyed_ = true;
    refreshStepping(*b);
    if (b->awoken_) b->onDestroy();
    scheduler_.forget(*b);
    compactBehaviours();
  }
  GameObject& o = c.gameObject();
  components_.remove(c.id_);
  noteStructureChange();
  // Erasing the owning pointer frees c, so this comes last.
  std::erase_if(o.components_, [&](const auto& p) { return p.get() == &c; });
}

void Engine::compactBehaviours() {
  // The stepping lists let go of a behaviour as it was destroyed.
  std::erase_if(behaviours_, [](Behaviour* b) { return b->destroyed_; });
}

}  // namespace hh
