#pragma once
// The physics world of one engine, on Bullet. Create it after the engine and destroy it before:
// it installs itself as the engine's physics system and removes itself again.
//
// One step (called by the engine after every behaviour's fixedUpdate):
//   1. membership: bodies, then colliders enabled since the last step join; re-parented
//      colliders move to their new owner; changed shapes are rebuilt
//   2. placement: teleports made by game code, move targets, kinematic changes
//   3. the Bullet step (collision detection at the start-of-step placement, then integration)
//   4. dynamic bodies write their placement back to their transforms
//   5. contacts: touching pairs are compared with the last step's and the notifications are
//      delivered (enter, stay, exit for triggers; enter for collisions) to every behaviour on
//      each collider's object and on the object of the body it belongs to, enabled or not.
// Nothing is notified while Bullet runs; handlers may deactivate or destroy anything.
//
// Bodies that stay still for two seconds sleep: Bullet leaves them alone, their contacts stay
// as they were, and a step costs nothing for them. They wake when something awake touches them,
// when the game moves them, gives them a velocity or a force, changes their shape, gravity or
// kind, and when a collider appears, goes or is moved where they are. A body driven as a
// vehicle never sleeps; a kinematic body's vehicle stands idle (no wheel rays).

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/Engine.h"
#include "core/Handle.h"
#include "core/Math.h"
#include "core/Transform.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRaycastVehicle;
class btRigidBody;

namespace hh {

class Collider;
class Rigidbody;
struct PhysicsBodyState;
struct PhysicsColliderState;
struct PhysicsNative;

// Wheel layout of a raycast vehicle, in the body's local space (+z forward, +x right).
struct VehicleSpec {
  float wheelRadius = 0.5f;
  float suspensionRestLength = 0.4f;
  float halfTrack = 1.0f;
  float frontAxle = 1.6f;
  float rearAxle = -1.6f;
  float connectionHeight = -0.2f;
  float suspensionStiffness = 30;
  float dampingRelaxation = 4.4f;
  float dampingCompression = 4.0f;
  float frictionSlip = 2.0f;
  float rollInfluence = 0.1f;
};

// One touching pair as the world sees it after the last step.
struct ContactInfo {
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
};

class PhysicsWorld : public PhysicsSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world installed in `engine`, or nullptr.
  static PhysicsWorld* of(Engine& engine);

  void step(float dt) override;

  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);
  // Touching pairs after the last step, in a stable order.
  std::vector<ContactInfo> contacts() const;
  // Whether the two colliders touched in the last step.
  bool touching(const Collider& a, const Collider& b) const;
  // The colliders touching `c` in the last step, in a stable order.
  std::vector<Collider*> touching(const Collider& c) const;
  // The first solid collider (no trigger) on the segment from `from` to `to`, as the fraction of
  // the way to it (0..1); none of `ignore` and what it carries. Empty when nothing is hit.
  std::optional<float> raycast(Vec3 from, Vec3 to, const GameObject* ignore = nullptr) const;
  std::size_t bodyCount() const { return bodies_.size(); }
  std::size_t colliderCount() const { return colliders_.size(); }

  // A raycast vehicle on the body, made on first call once the body is in the world; nullptr
  // before that. It lives until dropVehicle or until the body leaves the world.
  btRaycastVehicle* vehicle(Rigidbody& body, const VehicleSpec& layout);
  void dropVehicle(Rigidbody& body);

  // Bullet's own world and the vehicles running in it, for tools that set our
  // use of Bullet beside Bullet alone (bench/). Game code goes through the components.
  btDiscreteDynamicsWorld& nativeWorld();
  std::vector<btRaycastVehicle*> vehicles() const;

  // --- used by the components ---
  void join(Rigidbody& body);
  void leave(Rigidbody& body);
  void join(Collider& collider);
  void leave(Collider& collider);
  static void markChanged(Collider& collider);
  static void markChanged(Rigidbody& body);
  static Rigidbody* ownerOf(const Collider& collider);

 private:
  struct Event;
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;
  struct Pair {
    HandleId a, b;  // collider handles, a with the lower serial
    bool trigger = false;
    Vec3 point, normal, relativeVelocity;  // b towards a; a's velocity minus b's
  };

  void admitPending();
  void admitBody(Rigidbody& body);
  void admitCollider(Collider& collider);
  void removeBody(PhysicsBodyState& state);
  void removeCollider(PhysicsColliderState& state);
  void refreshOwners();
  void noteMoved();
  void assignOwner(PhysicsColliderState& c, PhysicsBodyState* owner);
  void rebuildShape(PhysicsColliderState& c);
  void rebuildBody(PhysicsBodyState& b);
  void placeVehicle(PhysicsBodyState& b);
  void wake(PhysicsBodyState& b);
  void wakeAround(const btCollisionObject& o);
  void awakeForStep(PhysicsColliderState& c);
  void detach(PhysicsColliderState& c);
  void attach(PhysicsColliderState& c);
  void placeStandalone(PhysicsColliderState& c);
  void syncBodies();
  void writeBack(float dt);
  struct KeyedPair {
    PairKey key;
    Pair pair;
  };
  void touchingPairs(std::vector<KeyedPair>& out) const;
  void diffPairs(std::vector<KeyedPair>& now, std::vector<Event>& events);
  void deliver(const std::vector<Event>& events);
  void notify(Collider& self, Collider& other, const Event& e, bool sideA);
  void dropPairsOf(std::uint64_t serial);

  Engine& engine_;
  Vec3 gravity_{0, -9.81f, 0};
  std::unique_ptr<PhysicsNative> native_;
  // Every collider's transform is watched: a step looks only at the colliders that moved,
  // unless the hierarchy, an owner or a shape changed (then at all of them).
  MoveLog moves_;
  std::vector<Transform*> movedTransforms_;            // the step's, kept for reuse
  std::vector<PhysicsColliderState*> movedColliders_;  // theirs, in the order they joined
  bool walkAll_ = true;                                // this step looks at every collider
  bool shapesDirty_ = false;                           // a collider's shape changed
  std::vector<std::unique_ptr<PhysicsBodyState>> bodies_;
  std::vector<std::unique_ptr<PhysicsColliderState>> colliders_;
  std::vector<HandleId> pendingBodies_, pendingColliders_;
  std::vector<btCollisionObject*> awakeTriggers_;  // standalone triggers awake for this step
  std::vector<KeyedPair> pairs_;                   // touching after the last step, sorted by key
  std::vector<KeyedPair> scratchPairs_;            // the step's, before they replace pairs_
  std::vector<Event> events_;                      // the step's notifications, kept for reuse
  std::uint64_t nextSerial_ = 1;
  bool ownersDirty_ = false;
  std::uint64_t structureSeen_ = ~std::uint64_t{0};  // the engine's structure version last step
};

}  // namespace hh
