// [SECTION] native world and per-component state
// [SECTION] life of the world
// [SECTION] membership: joining, leaving, owners, shapes
// [SECTION] the step: placement, simulation, write-back
// [SECTION] contacts and notifications
// [SECTION] vehicles and queries

#include "physics/PhysicsWorld.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "core/Behaviour.h"
#include "core/Check.h"
#include "core/ComponentCast.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/MeshCollider.h"
#include "physics/PhysicsShapes.h"
#include "physics/Rigidbody.h"
#include "physics/SegmentCast.h"
#include "physics/WheelRaycaster.h"

namespace hh {

using shapes::fromBt;
using shapes::toBt;

// ---------------------------------------------------------------------------------------------
// [SECTION] native world and per-component state

namespace {
// Collision groups: every pair the broadphase lets through has a body-owned side, so two
// static colliders never meet. Rays (group 1) hit solids of all kinds.
enum Group : int { kBody = 1, kStatic = 2, kBodyTrigger = 4, kStaticTrigger = 8 };
constexpr int kAll = kBody | kStatic | kBodyTrigger | kStaticTrigger;
constexpr int kMaskStatic = kBody | kBodyTrigger;
constexpr float kTouchSlop = 0.005f;  // contact points this far apart still touch
// A body this still for Bullet's deactivation time (2 s) sleeps until something wakes it.
constexpr float kSleepSpeed = 0.1f;      // m/s
constexpr float kSleepTurnSpeed = 0.1f;  // rad/s
constexpr float kWakeMargin = 0.05f;     // reach of a wake around a place, past its bounds
enum Kind : int { kColliderProxy = 1, kBodyProxy = 2 };

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  return (h ^ v) * 1099511628211ull;
}

// Changes whenever any transform from `o` up to (not including) `stop` is written or the
// chain itself changes.
std::uint64_t chainStamp(const GameObject& o, const GameObject* stop) {
  std::uint64_t h = 1469598103934665603ull;
  for (const GameObject* p = &o; p && p != stop; p = p->parent()) {
    h = mix(h, reinterpret_cast<std::uintptr_t>(p));
    h = mix(h, p->transform().version());
  }
  return h;
}

std::vector<const GameObject*> ancestors(const GameObject& o) {
  std::vector<const GameObject*> out;
  for (const GameObject* p = o.parent(); p; p = p->parent())
    out.push_back(p);
  return out;
}

bool sameAncestors(const GameObject& o, const std::vector<const GameObject*>& chain) {
  std::size_t i = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent(), ++i) {
    if (i >= chain.size() || chain[i] != p) return false;
  }
  return i == chain.size();
}

btTransform poseOf(const Transform& t) {
  return shapes::pose(t.position(), t.rotation());
}

// The world pose of a collider's shape: its object's pose moved by the scaled centre.
btTransform colliderPose(const Collider& c) {
  const Transform& t = c.transform();
  Quat r = t.rotation();
  return shapes::pose(t.position() + r * c.center().scaled(t.lossyScale()), r);
}

}  // namespace

struct PhysicsNative {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

struct PhysicsBodyState {
  Rigidbody* body = nullptr;
  std::uint64_t serial = 0;
  btCompoundShape compound{true, 0};
  btDefaultMotionState motion;
  std::unique_ptr<btRigidBody> rb;
  std::vector<PhysicsColliderState*> solids;  // compound child i is solids[i]
  bool shapeDirty = true;
  bool inWorld = false;
  bool vehicleInWorld = false;  // a kinematic body's vehicle stands idle outside the world
  bool useGravity = true;       // as last applied
  float stillFor = 0;           // kinematic: seconds at the same place (Bullet counts dynamic)
  std::uint64_t stamp = 0;      // the transform's world version as last synced
  btTransform synced;           // the pose last synced with the transform
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
};

struct PhysicsColliderState {
  PhysicsWorld* world = nullptr;
  Collider* collider = nullptr;
  HandleId id;
  std::uint64_t serial = 0;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // standalone colliders (static or trigger)
  PhysicsBodyState* owner = nullptr;
  bool attached = false;  // in the owner's compound or, standalone, in the world
  bool shapeDirty = true;
  std::vector<const GameObject*> chain;  // ancestors when the owner was last resolved
  std::uint64_t stamp = 0;  // standalone: its world version; owned: its chain up to the owner
  bool standalone() const { return !owner || collider->isTrigger(); }
};

// One contact notification of a step. Defined ahead of the code that keeps them in a vector:
// clang rejects a vector of a type that is still incomplete there.
struct PhysicsWorld::Event {
  enum Kind { Enter, Stay, Exit } kind;
  Pair pair;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] life of the world

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), native_(std::make_unique<PhysicsNative>()) {
  HH_CHECK(!engine.physics(),
           "the engine already has a physics system. Destroy the old PhysicsWorld before "
           "creating another for the same engine");
  native_->world.setGravity(toBt(gravity_));
  // Bullet refreshes the bounds of awake objects only; colliders without a body sleep and
  // get theirs refreshed when the game moves them (placeStandalone).
  native_->world.setForceUpdateAllAabbs(false);
  engine_.setPhysics(this);
  // Components that came alive before the world existed join at the first step.
  engine_.forEachObject([this](GameObject& o) {
    for (const auto& c : o.components()) {
      if (auto* b = dynamic_cast<Rigidbody*>(c.get()); b && b->isActiveAndEnabled()) join(*b);
      if (auto* k = dynamic_cast<Collider*>(c.get()); k && k->isActiveAndEnabled()) join(*k);
    }
  });
}

PhysicsWorld::~PhysicsWorld() {
  while (!colliders_.empty())
    removeCollider(*colliders_.back());
  while (!bodies_.empty())
    removeBody(*bodies_.back());
  if (engine_.physics() == this) engine_.setPhysics(nullptr);
}

PhysicsWorld* PhysicsWorld::of(Engine& engine) {
  return dynamic_cast<PhysicsWorld*>(engine.physics());
}

void PhysicsWorld::setGravity(Vec3 g) {
  gravity_ = g;
  native_->world.setGravity(toBt(g));
  for (auto& b : bodies_)
    b->shapeDirty = true;  // re-applies per-body gravity and wakes the body
}

// ---------------------------------------------------------------------------------------------
// [SECTION] membership: joining, leaving, owners, shapes

void PhysicsWorld::join(Rigidbody& body) {
  if (!body.state_) pendingBodies_.push_back(body.handleId());
}

void PhysicsWorld::join(Collider& collider) {
  if (!collider.state_) pendingColliders_.push_back(collider.handleId());
}

void PhysicsWorld::leave(Rigidbody& body) {
  std::erase(pendingBodies_, body.handleId());
  if (body.state_) removeBody(*body.state_);
}

void PhysicsWorld::leave(Collider& collider) {
  std::erase(pendingColliders_, collider.handleId());
  if (collider.state_) removeCollider(*collider.state_);
}

void PhysicsWorld::markChanged(Collider& collider) {
  if (!collider.state_) return;
  collider.state_->shapeDirty = true;
  collider.state_->world->shapesDirty_ = true;
}

void PhysicsWorld::markChanged(Rigidbody& body) {
  if (body.state_) body.state_->shapeDirty = true;
}

Rigidbody* PhysicsWorld::ownerOf(const Collider& collider) {
  auto* s = collider.state_;
  return s && s->owner ? s->owner->body : nullptr;
}

void PhysicsWorld::admitPending() {
  for (HandleId id : std::exchange(pendingBodies_, {})) {
    auto* b = componentCast<Rigidbody>(engine_.resolve(id));
    if (b && !b->state_ && b->isActiveAndEnabled()) admitBody(*b);
  }
  for (HandleId id : std::exchange(pendingColliders_, {})) {
    auto* c = componentCast<Collider>(engine_.resolve(id));
    if (c && !c->state_ && c->isActiveAndEnabled()) admitCollider(*c);
  }
}

void PhysicsWorld::admitBody(Rigidbody& body) {
  auto s = std::make_unique<PhysicsBodyState>();
  s->body = &body;
  s->serial = nextSerial_++;
  btRigidBody::btRigidBodyConstructionInfo info(body.mass(), &s->motion, &s->compound);
  s->rb = std::make_unique<btRigidBody>(info);
  s->rb->setUserIndex(kBodyProxy);
  s->rb->setUserPointer(s.get());
  s->rb->setSleepingThresholds(kSleepSpeed, kSleepTurnSpeed);
  btTransform pose = poseOf(body.transform());
  s->rb->setWorldTransform(pose);
  s->rb->setInterpolationWorldTransform(pose);
  s->motion.setWorldTransform(pose);
  s->synced = pose;
  s->stamp = body.transform().worldVersion();
  if (!body.isKinematic()) s->rb->setLinearVelocity(toBt(body.pendingVelocity_));
  body.state_ = s.get();
  bodies_.push_back(std::move(s));
  ownersDirty_ = true;
}

void PhysicsWorld::admitCollider(Collider& collider) {
  auto s = std::make_unique<PhysicsColliderState>();
  s->world = this;
  s->collider = &collider;
  s->id = collider.handleId();
  s->serial = nextSerial_++;
  collider.state_ = s.get();
  PhysicsColliderState& c = *s;
  colliders_.push_back(std::move(s));
  collider.transform().watch(moves_);
  c.chain = ancestors(collider.gameObject());
  Rigidbody* owner = nullptr;
  for (GameObject* o = &collider.gameObject(); o && !owner; o = o->parent()) {
    for (const auto& comp : o->components()) {
      auto* b = componentCast<Rigidbody>(comp.get());
      if (b && b->state_) {
        owner = b;
        break;
      }
    }
  }
  c.owner = owner ? owner->state_ : nullptr;
  rebuildShape(c);
}

void PhysicsWorld::removeBody(PhysicsBodyState& b) {
  for (auto& c : colliders_) {
    if (c->owner != &b) continue;
    detach(*c);
    c->owner = nullptr;  // re-resolved at the next step
  }
  ownersDirty_ = true;
  if (b.vehicleInWorld) native_->world.removeAction(b.vehicle.get());
  if (b.inWorld) {
    wakeAround(*b.rb);  // what rested on it falls
    native_->world.removeRigidBody(b.rb.get());
  }
  b.body->state_ = nullptr;
  std::erase_if(bodies_, [&](const auto& p) { return p.get() == &b; });
}

void PhysicsWorld::removeCollider(PhysicsColliderState& c) {
  detach(c);
  dropPairsOf(c.serial);
  c.collider->transform().unwatch(moves_);
  std::erase(movedColliders_, &c);
  c.collider->state_ = nullptr;
  std::erase_if(colliders_, [&](const auto& p) { return p.get() == &c; });
}

void PhysicsWorld::detach(PhysicsColliderState& c) {
  if (!c.attached) return;
  c.attached = false;
  if (c.object && c.object->getBroadphaseHandle()) {
    if (c.object->hasContactResponse()) wakeAround(*c.object);  // what rested on it falls
    native_->world.removeCollisionObject(c.object.get());
  }
  if (c.owner) {
    std::erase(c.owner->solids, &c);
    c.owner->shapeDirty = true;
  }
}

void PhysicsWorld::attach(PhysicsColliderState& c) {
  if (c.attached) return;
  c.attached = true;
  if (!c.standalone()) {
    c.owner->solids.push_back(&c);
    c.owner->shapeDirty = true;
    c.stamp = chainStamp(c.collider->gameObject(), &c.owner->body->gameObject());
    return;
  }
  if (!c.object) c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.shape.get());
  c.object->setUserIndex(kColliderProxy);
  c.object->setUserPointer(&c);
  c.object->setCollisionFlags(c.collider->isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE
                                                      : btCollisionObject::CF_STATIC_OBJECT);
  c.object->setWorldTransform(colliderPose(*c.collider));
  c.stamp = c.collider->transform().worldVersion();
  int group = c.collider->isTrigger() ? (c.owner ? kBodyTrigger : kStaticTrigger) : kStatic;
  int mask = group == kBodyTrigger ? kAll : kMaskStatic;
  native_->world.addCollisionObject(c.object.get(), group, mask);
  // Two sleepers never meet: a collider without a body sleeps, and meets every awake body; the
  // bodies asleep where it appears wake. A trigger that rides on a body stays awake: it may
  // meet a static trigger.
  if (!c.owner) {
    c.object->setActivationState(ISLAND_SLEEPING);
    if (c.collider->isTrigger()) {
      awakeForStep(c);
    } else {
      wakeAround(*c.object);
    }
  }
}

void PhysicsWorld::rebuildShape(PhysicsColliderState& c) {
  detach(c);
  std::string problem;
  Collider& k = *c.collider;
  Vec3 scale = k.transform().lossyScale();
  auto* mesh = dynamic_cast<MeshCollider*>(&k);
  if (mesh && c.owner && !mesh->convex()) {
    Log::error("'" + k.gameObject().path() +
               "': a rigid body's mesh collider must be convex; simulating it as convex");
    c.shape = mesh->createConvexShape(scale);
  } else {
    c.shape = k.createShape(scale, problem);
  }
  if (!problem.empty()) Log::error("'" + k.gameObject().path() + "' collider: " + problem);
  c.shapeDirty = false;
  attach(c);
}

// The colliders whose transforms moved since the last step, in the order they joined; and
// whether this step must look at every collider instead: when the hierarchy's structure
// changed (parents change only with it), an owner left or a shape changed.
void PhysicsWorld::noteMoved() {
  bool structureChanged = engine_.structureVersion() != structureSeen_;
  structureSeen_ = engine_.structureVersion();
  walkAll_ = structureChanged || ownersDirty_ || shapesDirty_;
  moves_.take(movedTransforms_);
  movedColliders_.clear();
  if (walkAll_) return;
  for (Transform* t : movedTransforms_) {
    for (const auto& comp : t->gameObject().components()) {
      auto* k = componentCast<Collider>(comp.get());
      if (k && k->state_) movedColliders_.push_back(k->state_);
    }
  }
  std::sort(movedColliders_.begin(), movedColliders_.end(),
            [](const PhysicsColliderState* a, const PhysicsColliderState* b) {
              return a->serial < b->serial;
            });
}

// Moves colliders whose hierarchy changed (re-parenting, bodies joining or leaving) to their
// current owner, and rebuilds changed shapes.
void PhysicsWorld::refreshOwners() {
  auto offsetMoved = [](PhysicsColliderState& c) {
    // A solid child moved relative to its body: the compound needs the new offset.
    if (c.standalone()) return;
    std::uint64_t stamp = chainStamp(c.collider->gameObject(), &c.owner->body->gameObject());
    if (stamp != c.stamp) {
      c.owner->shapeDirty = true;
      c.stamp = stamp;
    }
  };
  if (!walkAll_) {
    for (PhysicsColliderState* c : movedColliders_)
      offsetMoved(*c);
    return;
  }
  for (auto& p : colliders_) {
    PhysicsColliderState& c = *p;
    const GameObject& o = c.collider->gameObject();
    bool moved = !sameAncestors(o, c.chain);
    if (ownersDirty_ || moved || !c.attached) {
      PhysicsBodyState* owner = nullptr;
      for (const GameObject* a = &o; a && !owner; a = a->parent()) {
        for (const auto& comp : a->components()) {
          auto* b = componentCast<Rigidbody>(comp.get());
          if (b && b->state_) {
            owner = b->state_;
            break;
          }
        }
      }
      if (owner != c.owner || !c.attached) {
        detach(c);
        c.owner = owner;
        c.shapeDirty = true;
      }
      c.chain = ancestors(o);
    }
    if (c.shapeDirty) rebuildShape(c);
    offsetMoved(c);
  }
  ownersDirty_ = false;
  shapesDirty_ = false;
}

void PhysicsWorld::rebuildBody(PhysicsBodyState& b) {
  btDiscreteDynamicsWorld& w = native_->world;
  if (b.inWorld) {
    wakeAround(*b.rb);  // its old shape may have held something up
    w.removeRigidBody(b.rb.get());
  }
  while (b.compound.getNumChildShapes() > 0) {
    b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
  }
  btTransform inverse = poseOf(b.body->transform()).inverse();
  for (PhysicsColliderState* c : b.solids) {
    b.compound.addChildShape(inverse * colliderPose(*c->collider), c->shape.get());
  }
  btRigidBody& rb = *b.rb;
  Rigidbody& body = *b.body;
  bool kinematic = body.isKinematic();
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    if (b.compound.getNumChildShapes() > 0) b.compound.calculateLocalInertia(body.mass(), inertia);
    if (inertia.isZero()) inertia = btVector3(1, 1, 1) * (0.1f * body.mass());
  }
  rb.setCollisionShape(&b.compound);
  rb.setMassProps(kinematic ? 0 : body.mass(), inertia);
  int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
  rb.setDamping(body.drag, body.angularDrag);
  rb.setAngularFactor(body.freezeRotation ? 0 : 1);
  rb.setFlags(body.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
  rb.updateInertiaTensor();
  w.addRigidBody(&rb, kBody, kAll);
  rb.setGravity(body.useGravity ? toBt(gravity_) : btVector3(0, 0, 0));
  b.useGravity = body.useGravity;
  b.inWorld = true;
  b.shapeDirty = false;
  placeVehicle(b);
  wake(b);
}

// A vehicle runs in the world while its body is dynamic, and its body then never sleeps (the
// wheels push it without waking it); a kinematic body cannot roll, so its wheels cast no rays.
void PhysicsWorld::placeVehicle(PhysicsBodyState& b) {
  bool run = b.vehicle && !b.body->isKinematic();
  if (run != b.vehicleInWorld) {
    if (run) {
      native_->world.addAction(b.vehicle.get());
    } else {
      native_->world.removeAction(b.vehicle.get());
    }
    b.vehicleInWorld = run;
  }
  if (run) {
    b.rb->setActivationState(DISABLE_DEACTIVATION);
  } else if (b.rb->getActivationState() == DISABLE_DEACTIVATION) {
    b.rb->forceActivationState(ACTIVE_TAG);
  }
}

// Bullet's own activate() leaves kinematic bodies (static to it) alone; ours wake too.
void PhysicsWorld::wake(PhysicsBodyState& b) {
  if (b.rb->getActivationState() != DISABLE_DEACTIVATION) b.rb->activate(true);
  b.stillFor = 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the step: placement, simulation, write-back

void PhysicsWorld::step(float dt) {
  admitPending();
  noteMoved();
  refreshOwners();
  syncBodies();
  if (walkAll_) {
    for (auto& c : colliders_) {
      if (c->attached && c->standalone()) placeStandalone(*c);
    }
  } else {
    for (PhysicsColliderState* c : movedColliders_) {
      if (c->attached && c->standalone()) placeStandalone(*c);
    }
  }
  native_->world.stepSimulation(dt, 0, dt);
  for (btCollisionObject* o : std::exchange(awakeTriggers_, {}))
    o->forceActivationState(ISLAND_SLEEPING);
  writeBack(dt);
  touchingPairs(scratchPairs_);
  diffPairs(scratchPairs_, events_);
  deliver(events_);
}

void PhysicsWorld::placeStandalone(PhysicsColliderState& c) {
  std::uint64_t stamp = c.collider->transform().worldVersion();
  if (stamp == c.stamp) return;
  c.stamp = stamp;
  bool solid = !c.owner && !c.collider->isTrigger();
  if (solid) wakeAround(*c.object);  // sleeping bodies where it was and where it goes
  c.object->setWorldTransform(colliderPose(*c.collider));
  // A trigger riding on a body is never asleep, and Bullet brings the bounds of what is awake
  // up to date at the start of its step; the others sleep and are placed here.
  if (!c.owner) native_->world.updateSingleAabb(c.object.get());
  if (solid) wakeAround(*c.object);
  if (!c.owner && c.collider->isTrigger()) awakeForStep(c);
}

// A trigger pushes nothing, so it need not wake the bodies it meets: awake itself for the step,
// it meets the sleeping ones too.
void PhysicsWorld::awakeForStep(PhysicsColliderState& c) {
  c.object->forceActivationState(ACTIVE_TAG);
  awakeTriggers_.push_back(c.object.get());
}

void PhysicsWorld::wakeAround(const btCollisionObject& o) {
  struct Waker : btBroadphaseAabbCallback {
    const btCollisionObject* self;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (other != self && other->getUserIndex() == kBodyProxy) {
        world->wake(*static_cast<PhysicsBodyState*>(other->getUserPointer()));
      }
      return true;
    }
    PhysicsWorld* world;
  } waker;
  waker.self = &o;
  waker.world = this;
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
  native_->broadphase.aabbTest(lo - margin, hi + margin, waker);
}

void PhysicsWorld::syncBodies() {
  for (auto& p : bodies_) {
    PhysicsBodyState& b = *p;
    Rigidbody& body = *b.body;
    bool wasKinematic = b.rb->isKinematicObject();
    if (b.shapeDirty) rebuildBody(b);
    btRigidBody& rb = *b.rb;
    // Plain fields may change at any time; applying them is cheap.
    rb.setDamping(body.drag, body.angularDrag);
    rb.setAngularFactor(body.freezeRotation ? 0 : 1);
    if (body.useGravity != b.useGravity) {
      rb.setGravity(body.useGravity ? toBt(gravity_) : btVector3(0, 0, 0));
      b.useGravity = body.useGravity;
      wake(b);
    }
    if (wasKinematic != body.isKinematic()) {  // frozen and released bodies are at rest
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
      b.motion.setWorldTransform(rb.getWorldTransform());
    }
    std::uint64_t stamp = body.transform().worldVersion();
    if (stamp != b.stamp) {  // game code moved the object: teleport
      // What rested on it wakes. An awake body keeps what overlaps it awake (Bullet's islands),
      // so only a sleeper's neighbours can be asleep.
      if (rb.getActivationState() == ISLAND_SLEEPING) wakeAround(rb);
      wake(b);
      btTransform pose = poseOf(body.transform());
      rb.setWorldTransform(pose);
      rb.setInterpolationWorldTransform(pose);
      b.motion.setWorldTransform(pose);
      b.synced = pose;
      b.stamp = stamp;
    }
    if (body.hasMovePosition_ || body.hasMoveRotation_) {
      btTransform target = rb.getWorldTransform();
      if (body.hasMovePosition_) target.setOrigin(toBt(body.movePosition_));
      if (body.hasMoveRotation_) target.setRotation(toBt(body.moveRotation_.normalized()));
      b.motion.setWorldTransform(target);  // kinematic bodies travel there during the step
      if (!body.isKinematic()) {
        rb.setWorldTransform(target);
        rb.setInterpolationWorldTransform(target);
      }
      body.hasMovePosition_ = body.hasMoveRotation_ = false;
      wake(b);
    }
    if (!body.isKinematic() && body.pendingForce_ != Vec3{}) {
      rb.applyCentralForce(toBt(body.pendingForce_));
      wake(b);
    }
    body.pendingForce_ = {};
  }
}

void PhysicsWorld::writeBack(float dt) {
  for (auto& p : bodies_) {
    PhysicsBodyState& b = *p;
    const btTransform& pose = b.rb->getWorldTransform();
    if (b.body->isKinematic() && b.rb->getActivationState() == ACTIVE_TAG) {
      // Bullet never puts a kinematic body to sleep; one that stood still as long as a dynamic
      // body must sleeps until moved.
      b.stillFor = pose == b.synced ? b.stillFor + dt : 0;
      if (b.stillFor > gDeactivationTime) b.rb->forceActivationState(ISLAND_SLEEPING);
    }
    if (pose == b.synced) continue;
    Transform& t = b.body->transform();
    t.setPosition(fromBt(pose.getOrigin()));
    t.setRotation(fromBt(pose.getRotation()));
    b.synced = pose;
    b.stamp = b.body->transform().worldVersion();
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] ray casts

std::optional<float> PhysicsWorld::raycast(Vec3 from, Vec3 to, const GameObject* ignore) const {
  if (!native_) return std::nullopt;
  // Solid colliders only; none of `ignore` or of what it carries.
  auto solid = [ignore](const btCollisionObject& o) {
    const GameObject* owner = nullptr;
    if (o.getUserIndex() == kColliderProxy) {
      const auto* c = static_cast<const PhysicsColliderState*>(o.getUserPointer());
      if (c->collider->isTrigger()) return false;
      owner = &c->collider->gameObject();
    } else if (o.getUserIndex() == kBodyProxy) {
      owner = &static_cast<const PhysicsBodyState*>(o.getUserPointer())->body->gameObject();
    } else {
      return false;
    }
    return !ignore || (owner != ignore && !owner->isDescendantOf(*ignore));
  };
  SegmentHit hit = castSegment(native_->world, toBt(from), toBt(to), solid);
  if (!hit.object) return std::nullopt;
  return hit.fraction;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] contacts and notifications

namespace {
PhysicsColliderState* colliderAt(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kColliderProxy) {
    return static_cast<PhysicsColliderState*>(o->getUserPointer());
  }
  if (o->getUserIndex() != kBodyProxy) return nullptr;
  auto* b = static_cast<PhysicsBodyState*>(o->getUserPointer());
  if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) {
    return b->solids[static_cast<std::size_t>(childIndex)];
  }
  return b->solids.size() == 1 ? b->solids.front() : nullptr;
}

Vec3 velocityAt(const btCollisionObject* o, const btVector3& point) {
  const btRigidBody* rb = btRigidBody::upcast(o);
  if (!rb) return {};
  return fromBt(rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition()));
}
}  // namespace

// Into `out`, sorted by key, each pair once (as its first touching point found it).
void PhysicsWorld::touchingPairs(std::vector<KeyedPair>& out) const {
  out.clear();
  btCollisionDispatcher& d = native_->dispatcher;
  for (int i = 0; i < d.getNumManifolds(); ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kTouchSlop) continue;
      PhysicsColliderState* a = colliderAt(m->getBody0(), pt.m_index0);
      PhysicsColliderState* b = colliderAt(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b || (a->owner && a->owner == b->owner)) continue;
      bool swap = a->serial > b->serial;
      PairKey key = swap ? PairKey{b->serial, a->serial} : PairKey{a->serial, b->serial};
      if (!out.empty() && out.back().key == key) continue;  // the same manifold's next point
      Pair p;
      p.a = (swap ? b : a)->id;
      p.b = (swap ? a : b)->id;
      p.trigger = a->collider->isTrigger() || b->collider->isTrigger();
      p.point = fromBt(pt.getPositionWorldOnB());
      Vec3 n = fromBt(pt.m_normalWorldOnB);  // from body1 towards body0
      Vec3 rel = velocityAt(m->getBody0(), pt.getPositionWorldOnB()) -
                 velocityAt(m->getBody1(), pt.getPositionWorldOnB());
      p.normal = swap ? -n : n;
      p.relativeVelocity = swap ? -rel : rel;
      out.push_back({key, p});
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const KeyedPair& x, const KeyedPair& y) { return x.key < y.key; });
  auto twins = std::unique(out.begin(), out.end(),
                           [](const KeyedPair& x, const KeyedPair& y) { return x.key == y.key; });
  out.erase(twins, out.end());
}

// The notifications from the last step's pairs to `now`'s, which then become the last step's.
void PhysicsWorld::diffPairs(std::vector<KeyedPair>& now, std::vector<Event>& events) {
  events.clear();
  auto old = pairs_.begin();
  for (auto& [key, pair] : now) {
    for (; old != pairs_.end() && old->key < key; ++old) {
      if (old->pair.trigger) events.push_back({Event::Exit, old->pair});
    }
    bool known = old != pairs_.end() && old->key == key;
    if (!known) {
      events.push_back({Event::Enter, pair});
    } else if (pair.trigger) {
      events.push_back({Event::Stay, pair});
    }
    if (known) ++old;
  }
  for (; old != pairs_.end(); ++old) {
    if (old->pair.trigger) events.push_back({Event::Exit, old->pair});
  }
  pairs_.swap(now);
}

void PhysicsWorld::dropPairsOf(std::uint64_t serial) {
  std::erase_if(
      pairs_, [&](const KeyedPair& e) { return e.key.first == serial || e.key.second == serial; });
}

void PhysicsWorld::deliver(const std::vector<Event>& events) {
  for (const Event& e : events) {
    auto live = [&](HandleId id) {
      // A pair's handles are its colliders': a handle resolves to the component it was taken
      // from or to nothing.
      auto* c = static_cast<Collider*>(engine_.resolve(id));
      return c && c->state_ ? c : nullptr;
    };
    Collider* a = live(e.pair.a);
    Collider* b = live(e.pair.b);
    if (!a || !b) continue;  // a handler took one side out of the world
    notify(*a, *b, e, true);
    a = live(e.pair.a);
    b = live(e.pair.b);
    if (a && b) notify(*b, *a, e, false);
  }
}

// Every behaviour on `self`'s object, then on its body's object when that is another one.
void PhysicsWorld::notify(Collider& self, Collider& other, const Event& e, bool sideA) {
  // The recipients are known before any runs (a handler may add or remove components); a
  // few fit on the stack, more go to the heap.
  constexpr std::size_t kInline = 16;
  HandleId inlineRecipients[kInline];
  std::vector<HandleId> moreRecipients;
  std::size_t count = 0;
  auto collect = [&](const GameObject& o) {
    for (const auto& c : o.components()) {
      if (!Behaviour::of(c.get())) continue;
      if (count < kInline) {
        inlineRecipients[count] = c->handleId();
      } else {
        moreRecipients.push_back(c->handleId());
      }
      ++count;
    }
  };
  collect(self.gameObject());
  Rigidbody* body = self.attachedRigidbody();
  if (body && &body->gameObject() != &self.gameObject()) collect(body->gameObject());
  auto recipient = [&](std::size_t i) {
    return i < kInline ? inlineRecipients[i] : moreRecipients[i - kInline];
  };
  Collision collision;
  if (e.kind == Event::Enter && !e.pair.trigger) {
    collision.collider = &other;
    collision.gameObject = &other.gameObject();
    collision.rigidbody = other.attachedRigidbody();
    collision.point = e.pair.point;
    collision.normal = sideA ? e.pair.normal : -e.pair.normal;
    collision.relativeVelocity = sideA ? -e.pair.relativeVelocity : e.pair.relativeVelocity;
  }
  for (std::size_t i = 0; i < count; ++i) {
    auto* r = Behaviour::of(engine_.resolve(recipient(i)));
    if (!r) continue;
    if (!e.pair.trigger) {
      r->onCollisionEnter(collision);
    } else if (e.kind == Event::Enter) {
      r->onTriggerEnter(other);
    } else if (e.kind == Event::Stay) {
      r->onTriggerStay(other);
    } else {
      r->onTriggerExit(other);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] vehicles and queries

btRaycastVehicle* PhysicsWorld::vehicle(Rigidbody& body, const VehicleSpec& layout) {
  PhysicsBodyState* b = body.state_;
  if (!b) return nullptr;
  if (b->vehicle) return b->vehicle.get();
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = layout.suspensionStiffness;
  tuning.m_suspensionCompression = layout.dampingCompression;
  tuning.m_suspensionDamping = layout.dampingRelaxation;
  tuning.m_frictionSlip = layout.frictionSlip;
  tuning.m_maxSuspensionForce = 100 * 9.81f * std::max(1.0f, body.mass());
  b->raycaster = std::make_unique<WheelRaycaster>(native_->world, *b->rb);
  b->vehicle = std::make_unique<btRaycastVehicle>(tuning, b->rb.get(), b->raycaster.get());
  btRaycastVehicle& v = *b->vehicle;
  v.setCoordinateSystem(0, 1, 2);
  for (int i = 0; i < 4; ++i) {
    bool front = i < 2;
    float x = (i % 2 == 0 ? -1.0f : 1.0f) * layout.halfTrack;
    btVector3 at(x, layout.connectionHeight, front ? layout.frontAxle : layout.rearAxle);
    btWheelInfo& w = v.addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                layout.suspensionRestLength, layout.wheelRadius, tuning, front);
    w.m_rollInfluence = layout.rollInfluence;
  }
  placeVehicle(*b);
  return &v;
}

void PhysicsWorld::dropVehicle(Rigidbody& body) {
  PhysicsBodyState* b = body.state_;
  if (!b || !b->vehicle) return;
  if (b->vehicleInWorld) native_->world.removeAction(b->vehicle.get());
  b->vehicleInWorld = false;
  b->vehicle.reset();
  b->raycaster.reset();
  placeVehicle(*b);
}

btDiscreteDynamicsWorld& PhysicsWorld::nativeWorld() {
  return native_->world;
}

std::vector<btRaycastVehicle*> PhysicsWorld::vehicles() const {
  std::vector<btRaycastVehicle*> out;
  for (const auto& b : bodies_) {
    if (b->vehicleInWorld) out.push_back(b->vehicle.get());
  }
  return out;
}

std::vector<ContactInfo> PhysicsWorld::contacts() const {
  std::vector<ContactInfo> out;
  for (const auto& [key, p] : pairs_) {
    auto* a = componentCast<Collider>(engine_.resolve(p.a));
    auto* b = componentCast<Collider>(engine_.resolve(p.b));
    if (a && b) out.push_back({a, b, p.trigger});
  }
  return out;
}

bool PhysicsWorld::touching(const Collider& a, const Collider& b) const {
  if (!a.state_ || !b.state_) return false;
  auto [lo, hi] = std::minmax(a.state_->serial, b.state_->serial);
  PairKey key{lo, hi};
  auto at = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                             [](const KeyedPair& e, const PairKey& k) { return e.key < k; });
  return at != pairs_.end() && at->key == key;
}

std::vector<Collider*> PhysicsWorld::touching(const Collider& c) const {
  std::vector<Collider*> out;
  for (const ContactInfo& k : contacts()) {
    if (k.a == &c) out.push_back(k.b);
    if (k.b == &c) out.push_back(k.a);
  }
  return out;
}

}  // namespace hh

namespace hh {
btRigidBody* nativeBodyOf(const PhysicsBodyState& state) {
  return state.rb.get();
}
}  // namespace hh
