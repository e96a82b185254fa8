// The busiest level's frame beside the floor under it: bear level 3 as the walkthrough bot plays
// it (or the level HH_BENCH_LEVEL names, "MODE:LEVEL"), first as the game runs it, then the same
// Bullet world alone, in one process. Bullet alone
// gets the same shapes, bodies, flags, wheel rays and steps, and at each step what the game did
// to the world before it (a body moved or given a velocity, a collider placed, added or removed,
// a vehicle steered); what Bullet does from there is its own. Figures over every frame of the
// level, from its first to the one that wins it:
//   - ours_us: our whole frame (behaviours, physics glue, Bullet, contacts, the scene);
//   - floor_us: Bullet alone over the same steps, per frame of ours;
//   - ratio: ours_us / floor_us.
// Run on one core:
//   taskset -c 0 build/bin/hh_bench --benchmark_filter=BusiestLevel
// Instructions per frame: the measured parts are ourLevelFrame and bareSteps, so
//   taskset -c 0 valgrind --tool=callgrind --toggle-collect='*ourLevelFrame*'
//     --toggle-collect='*bareSteps*' build/bin/hh_bench --benchmark_filter=BusiestLevel
// (one command)
//   callgrind_annotate --inclusive=yes callgrind.out.* | grep -E 'ourLevelFrame|bareSteps'
// and divide by the frames the benchmark prints.

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "FreshInstall.h"
#include "app/Walkthrough.h"
#include "app/WalkthroughPlan.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "flow/ProgressKeys.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneManager.h"

namespace hh {
namespace {

using Clock = std::chrono::steady_clock;
// The game advances by 1/60 s a frame while the replay below steps Bullet by 0.02 s, so frames and
// steps are counted apart: 6 frames last as long as 5 steps.
constexpr double kFrame = 1.0 / 60.0;

// ---------------------------------------------------------------------------------------------
// Copies of shapes: ours may be freed while the level is recorded.

class OwnedTriangles : public btBvhTriangleMeshShape {
 public:
  // Bullet's mesh shape keeps only a pointer to the triangles, so this class owns them for as long
  // as the shape lives. The base is initialised before mesh_, which is why mesh.get() still works
  // there and the move comes second.
  explicit OwnedTriangles(std::unique_ptr<btTriangleMesh> mesh)
      : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

 private:
  std::unique_ptr<btTriangleMesh> mesh_;
};

// Set mesh before handing this to Bullet: every triangle reported is appended to it, and the part
// and triangle indices are dropped.
struct TriangleCopier : btTriangleCallback {
  btTriangleMesh* mesh;
  void processTriangle(btVector3* t, int, int) override { mesh->addTriangle(t[0], t[1], t[2]); }
};

struct ShapeCopies {
  std::vector<std::unique_ptr<btCollisionShape>> owned;

  // Returns a pointer that owned keeps alive, or nullptr for a shape type the switch does not
  // handle. Each copy has its own heap allocation, so earlier pointers stay good when the vector
  // grows or is moved.
  btCollisionShape* copy(const btCollisionShape& s) {
    std::unique_ptr<btCollisionShape> out;
    switch (s.getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        const auto& box = static_cast<const btBoxShape&>(s);
        // btBoxShape's constructor takes the outer half extents and subtracts the margin itself,
        // so the margin is added back first: 0.96 stored with a 0.04 margin is passed as 1.
        btVector3 half = box.getHalfExtentsWithoutMargin() + btVector3(1, 1, 1) * box.getMargin();
        out = std::make_unique<btBoxShape>(half);
        break;
      }
      case SPHERE_SHAPE_PROXYTYPE:
        // The x dimension is the sphere's radius before scaling, whereas getRadius() would already
        // include the scaling that is applied after the switch.
        out = std::make_unique<btSphereShape>(
            static_cast<const btSphereShape&>(s).getImplicitShapeDimensions().x());
        break;
      case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& c = static_cast<const btCapsuleShape&>(s);
        // The constructors want the full distance between the cap centres, so a half height of 0.5
        // becomes h = 1. The caps are not part of it; the radius adds them.
        btScalar r = c.getRadius(), h = 2 * c.getHalfHeight();
        // Bullet has one capsule class per up axis (X, Y, Z). With any other axis value out stays
        // empty and the check after the switch returns nullptr.
        if (c.getUpAxis() == 0) out = std::make_unique<btCapsuleShapeX>(r, h);
        if (c.getUpAxis() == 1) out = std::make_unique<btCapsuleShape>(r, h);
        if (c.getUpAxis() == 2) out = std::make_unique<btCapsuleShapeZ>(r, h);
        break;
      }
      case CONVEX_HULL_SHAPE_PROXYTYPE: {
        const auto& hull = static_cast<const btConvexHullShape&>(s);
        auto h = std::make_unique<btConvexHullShape>();
        // The points are taken unscaled because the hull applies its local scaling itself. Passing
        // false puts off the bounding box, which would otherwise be recomputed for each point.
        for (int i = 0; i < hull.getNumPoints(); ++i)
          h->addPoint(hull.getUnscaledPoints()[i], false);
        // Needed because the points were added without updating the box; until this call the
        // hull's bounds do not cover them.
        h->recalcLocalAabb();
        out = std::move(h);
        break;
      }
      case COMPOUND_SHAPE_PROXYTYPE: {
        const auto& compound = static_cast<const btCompoundShape&>(s);
        auto c = std::make_unique<btCompoundShape>(true, 0);
        // The recursion stores each child in owned before its compound, which refers to its
        // children by raw pointer and does not free them.
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
          c->addChildShape(compound.getChildTransform(i), copy(*compound.getChildShape(i)));
        out = std::move(c);
        break;
      }
      case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
        auto mesh = std::make_unique<btTriangleMesh>();
        TriangleCopier copier;
        copier.mesh = mesh.get();
        // Bullet reports only the triangles that meet the given box, so a box this large gets them
        // all.
        btVector3 big(1e30f, 1e30f, 1e30f);
        static_cast<const btConcaveShape&>(s).processAllTriangles(&copier, -big, big);
        out = std::make_unique<OwnedTriangles>(std::move(mesh));
        break;
      }
      default:
        // The recorder leaves an object with such a shape out of the replay, since it has nothing
        // to build it from.
        return nullptr;
    }
    if (!out) return nullptr;
    out->setLocalScaling(s.getLocalScaling());
    out->setMargin(s.getMargin());
    owned.push_back(std::move(out));
    return owned.back().get();
  }
};

// ---------------------------------------------------------------------------------------------
// What the game did to its Bullet world before each step.

struct BodyState {
  btTransform pose, interpolated;
  btVector3 linear, angular;
  int activation = 0;
  btScalar stillFor = 0;  // Bullet's deactivation time
  // An exact comparison without tolerance works because both sides are copies of the same Bullet
  // fields: a body nobody touched between two steps compares equal.
  bool operator==(const BodyState& o) const {
    return pose == o.pose && interpolated == o.interpolated && linear == o.linear &&
           angular == o.angular && activation == o.activation && stillFor == o.stillFor;
  }
};

// Controls for at most four wheels. Entries beyond a vehicle's own wheel count stay zero on both
// sides, so they never show up as a change.
struct Wheels {
  btScalar engine[4]{}, brake[4]{}, steering[4]{};
  bool operator==(const Wheels& o) const {
    for (int i = 0; i < 4; ++i) {
      if (engine[i] != o.engine[i] || brake[i] != o.brake[i] || steering[i] != o.steering[i])
        return false;
    }
    return true;
  }
};

// Everything needed to rebuild one object in the bare world. The slot is the number by which later
// steps refer to it. For an object that is no rigid body, only the shape, flags, filter, friction,
// restitution, pose and activation are filled in, and the rest keeps its defaults.
struct Addition {
  int slot = 0;
  // Not owned: it points into a ShapeCopies, which must outlive both the recorded steps and the
  // world built from them.
  btCollisionShape* shape = nullptr;
  bool body = false;
  btScalar mass = 0;
  btVector3 inertia{0, 0, 0};
  int flags = 0, bodyFlags = 0, group = 0, mask = 0;
  btScalar friction = 0.5f, restitution = 0, linearDamping = 0, angularDamping = 0;
  btVector3 angularFactor{1, 1, 1}, gravity{0, 0, 0};
  BodyState state;
};

// The wheels are whole btWheelInfo copies, so the rebuilt vehicle starts with the suspension and
// rotation state that the recorded one had.
struct VehicleAddition {
  int chassis = 0;
  btRaycastVehicle::btVehicleTuning tuning;
  std::vector<btWheelInfo> wheels;
};

// One Step goes with one Bullet step and holds differences only. The first is the exception in
// effect: nothing is known yet, so it adds the whole world. Steps must be replayed in order, as
// slots are introduced by earlier ones.
struct Step {
  std::vector<int> removals;  // slots
  std::vector<Addition> additions;
  std::vector<int> vehicleRemovals;  // chassis slots
  std::vector<VehicleAddition> vehicleAdditions;
  std::vector<std::pair<int, btTransform>> placements;  // colliders without a body
  std::vector<std::pair<int, BodyState>> bodies;
  std::vector<std::pair<int, btVector3>> forces;
  std::vector<std::pair<int, Wheels>> wheels;  // by chassis slot
};

// Watches our world through Bullet's tick callbacks: before each step it notes what changed
// since the end of the last one.
class Recorder {
 public:
  // Hooks both the pre-tick and the post-tick callback. Bullet stores a single user pointer for
  // the two, and it is this object's address, so a Recorder must neither be copied nor outlive the
  // world.
  explicit Recorder(PhysicsWorld& ours) : ours_(ours), world_(ours.nativeWorld()) {
    world_.setInternalTickCallback(&Recorder::before, this, true);
    world_.setInternalTickCallback(&Recorder::after, this, false);
  }
  ~Recorder() {
    world_.setInternalTickCallback(nullptr, nullptr, true);
    world_.setInternalTickCallback(nullptr, nullptr, false);
  }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  std::vector<Step> steps;
  ShapeCopies shapes;

 private:
  // What was last seen of a live object. The shape pointer is the game's own, not the copy,
  // because it is compared with the live object.
  struct Known {
    int slot;
    const btCollisionShape* shape;
    int revision, flags, group, mask;
    btScalar inverseMass;
    btTransform placed;
    // The state when the last Bullet step ended; a difference from it before the next step is the
    // game's doing.
    BodyState after;
    bool seen;
  };

  // The values follow the declaration order of BodyState's members, which this aggregate
  // initialisation relies on.
  static BodyState stateOf(const btRigidBody& rb) {
    return {rb.getWorldTransform(),  rb.getInterpolationWorldTransform(),
            rb.getLinearVelocity(),  rb.getAngularVelocity(),
            rb.getActivationState(), rb.getDeactivationTime()};
  }

  // A compound's revision changes when its children do, so an edit behind an unchanged shape
  // pointer is still noticed. Other shapes count as revision 0.
  static int revisionOf(const btCollisionShape* s) {
    return s->isCompound() ? static_cast<const btCompoundShape*>(s)->getUpdateRevision() : 0;
  }

  static void before(btDynamicsWorld* w, btScalar) {
    static_cast<Recorder*>(w->getWorldUserInfo())->noteBefore();
  }
  static void after(btDynamicsWorld* w, btScalar) {
    static_cast<Recorder*>(w->getWorldUserInfo())->noteAfter();
  }

  // Turns the gap between two Bullet steps into one Step. It walks the world's objects, records
  // new or altered ones as additions and moved ones as changes, then treats any known object it
  // did not meet as removed.
  void noteBefore() {
    Step step;
    for (auto& [object, k] : known_)
      k.seen = false;
    const btCollisionObjectArray& all = world_.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
      const btCollisionObject* o = all[i];
      const btRigidBody* rb = btRigidBody::upcast(o);
      const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      auto it = known_.find(o);
      if (it != known_.end()) {
        Known& k = it->second;
        // If the shape, flags, filter or mass changed, the object is recorded as removed and added
        // again. Replay then needs no code for changing these in place.
        bool same = k.shape == o->getCollisionShape() && k.revision == revisionOf(k.shape) &&
                    k.flags == o->getCollisionFlags() && k.group == proxy->m_collisionFilterGroup &&
                    k.mask == proxy->m_collisionFilterMask &&
                    k.inverseMass == (rb ? rb->getInvMass() : 0);
        if (!same) {
          step.removals.push_back(k.slot);
          // The end iterator sends the object into the addition branch below, where it gets a new
          // slot.
          known_.erase(it);
          it = known_.end();
        }
      }
      if (it == known_.end()) {
        Addition a;
        // Slots are never reused within a recording, so a removal and an addition in the same Step
        // cannot be mixed up.
        a.slot = nextSlot_++;
        a.shape = shapes.copy(*o->getCollisionShape());
        a.flags = o->getCollisionFlags();
        a.group = proxy->m_collisionFilterGroup;
        a.mask = proxy->m_collisionFilterMask;
        a.friction = o->getFriction();
        a.restitution = o->getRestitution();
        a.state.pose = o->getWorldTransform();
        a.state.activation = o->getActivationState();
        if (rb) {
          a.body = true;
          // Bullet stores inverse masses, and 0 stands for an immovable body. An inverse of 0.5
          // gives a mass of 2, while 0 stays 0 rather than being divided by.
          a.mass = rb->getInvMass() > 0 ? 1 / rb->getInvMass() : 0;
          btVector3 inv = rb->getInvInertiaDiagLocal();
          // The same inversion for each axis; an axis with inverse inertia 0 cannot be turned and
          // keeps 0.
          for (int j = 0; j < 3; ++j)
            a.inertia[j] = inv[j] > 0 ? 1 / inv[j] : 0;
          a.bodyFlags = rb->getFlags();
          a.linearDamping = rb->getLinearDamping();
          a.angularDamping = rb->getAngularDamping();
          a.angularFactor = rb->getAngularFactor();
          a.gravity = rb->getGravity();
          a.state = stateOf(*rb);
        }
        Known k{a.slot,
                o->getCollisionShape(),
                revisionOf(o->getCollisionShape()),
                a.flags,
                a.group,
                a.mask,
                rb ? rb->getInvMass() : 0,
                o->getWorldTransform(),
                a.state,
                true};
        // Without a copied shape the object stays unknown, so no later entry can refer to a slot
        // the replay does not have. The number it took is skipped.
        if (a.shape) {
          step.additions.push_back(a);
          it = known_.emplace(o, k).first;
        }
        // The addition already carries the current pose and velocities; the comparisons below are
        // for objects known from an earlier step.
        continue;
      }
      Known& k = it->second;
      k.seen = true;
      // Dynamic and kinematic bodies are compared in full. Static bodies join the plain colliders
      // in the other branch, where only the pose can differ.
      if (rb && !rb->isStaticObject()) {
        BodyState now = stateOf(*rb);
        if (!(now == k.after)) step.bodies.emplace_back(k.slot, now);
        if (rb->getInvMass() > 0) {
          // Bullet adds gravity to an active body's total force before this callback runs, so it
          // is taken out again to leave the game's own push. With mass 2, gravity -9.8 and a total
          // of (5, -19.6, 0), the recorded force is (5, 0, 0).
          btVector3 gravityForce = rb->getGravity() * (btScalar(1) / rb->getInvMass());
          btVector3 applied = rb->getTotalForce() - gravityForce;
          if (!applied.isZero()) step.forces.emplace_back(k.slot, applied);
        }
      } else if (!(o->getWorldTransform() == k.placed)) {
        step.placements.emplace_back(k.slot, o->getWorldTransform());
        k.placed = o->getWorldTransform();
      }
    }
    // Objects not met this time have left the world and may already be freed. The key is therefore
    // never dereferenced here; the slot comes from the stored record.
    for (auto it = known_.begin(); it != known_.end();) {
      if (it->second.seen) {
        ++it;
        continue;
      }
      step.removals.push_back(it->second.slot);
      it = known_.erase(it);
    }
    // Must follow the object pass, since vehicles are identified by the slot their chassis has in
    // known_ now.
    noteVehicles(step);
    steps.push_back(std::move(step));
  }

  // Compares the game's vehicles with those noted before, by chassis slot. If a chassis was just
  // recorded anew, say from slot 3 to slot 9, its vehicle is removed under 3 and added under 9, so
  // it never refers to the old body.
  void noteVehicles(Step& step) {
    std::unordered_map<int, btRaycastVehicle*> now;
    for (btRaycastVehicle* v : ours_.vehicles()) {
      auto it = known_.find(v->getRigidBody());
      // A vehicle whose chassis is not recorded is passed over, as the replay would have no body
      // to build it on.
      if (it != known_.end()) now[it->second.slot] = v;
    }
    for (auto it = vehicles_.begin(); it != vehicles_.end();) {
      if (now.count(it->first)) {
        ++it;
        continue;
      }
      step.vehicleRemovals.push_back(it->first);
      it = vehicles_.erase(it);
    }
    for (auto& [slot, v] : now) {
      if (!vehicles_.count(slot)) {
        VehicleAddition a;
        a.chassis = slot;
        for (int i = 0; i < v->getNumWheels(); ++i)
          a.wheels.push_back(v->getWheelInfo(i));
        if (!a.wheels.empty()) {
          // addWheel needs a tuning, so one is rebuilt from the first wheel. Wheels that differ
          // lose nothing, because each one's full record is copied over it in the replay.
          const btWheelInfo& w = a.wheels.front();
          a.tuning.m_suspensionStiffness = w.m_suspensionStiffness;
          a.tuning.m_suspensionCompression = w.m_wheelsDampingCompression;
          a.tuning.m_suspensionDamping = w.m_wheelsDampingRelaxation;
          a.tuning.m_frictionSlip = w.m_frictionSlip;
          a.tuning.m_maxSuspensionForce = w.m_maxSuspensionForce;
          a.tuning.m_maxSuspensionTravelCm = w.m_maxSuspensionTravelCm;
        }
        step.vehicleAdditions.push_back(a);
        // The noted controls start at zero, so a new vehicle that is already being driven also
        // gets a wheels entry in this same Step.
        vehicles_[slot] = Wheels{};
      }
      Wheels controls;
      for (int i = 0; i < v->getNumWheels() && i < 4; ++i) {
        const btWheelInfo& w = v->getWheelInfo(i);
        controls.engine[i] = w.m_engineForce;
        controls.brake[i] = w.m_brake;
        controls.steering[i] = w.m_steering;
      }
      // Bullet keeps wheel settings from step to step, so only changes need recording.
      if (!(controls == vehicles_[slot])) {
        step.wheels.emplace_back(slot, controls);
        vehicles_[slot] = controls;
      }
    }
  }

  // Takes the new baseline straight after Bullet's step. Without it, the motion that Bullet itself
  // caused would be recorded as the game's at the next noteBefore.
  void noteAfter() {
    for (auto& [object, k] : known_) {
      if (const btRigidBody* rb = btRigidBody::upcast(object)) k.after = stateOf(*rb);
      k.placed = object->getWorldTransform();
    }
  }

  PhysicsWorld& ours_;
  btDiscreteDynamicsWorld& world_;
  std::unordered_map<const btCollisionObject*, Known> known_;
  std::unordered_map<int, Wheels> vehicles_;  // by chassis slot: the controls last noted
  int nextSlot_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Bullet alone.

// Wheel rays as a plain Bullet program casts them: through the world's ray test, past the
// chassis itself and past objects without contact response.
class PlainWheelRays : public btVehicleRaycaster {
 public:
  PlainWheelRays(btCollisionWorld& world, const btCollisionObject& self)
      : world_(world), self_(self) {}
  // Returns null when the ray hits nothing, which btRaycastVehicle takes as a wheel off the
  // ground; any other result must be a rigid body.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct Solid : btCollisionWorld::ClosestRayResultCallback {
      const btCollisionObject* self;
      Solid(const btVector3& a, const btVector3& b, const btCollisionObject* s)
          : ClosestRayResultCallback(a, b), self(s) {}
      // The filter runs before the exact ray test of each candidate, so a rejected object cannot
      // hide a farther one. The base call adds the usual group and mask check.
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && o->hasContactResponse() &&
               ClosestRayResultCallback::needsCollision(proxy);
      }
    } ray(from, to, &self_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    // A fraction of the ray's length, from which the vehicle works out the suspension: 0.25 on a 2
    // m ray means a hit 0.5 m from its start.
    result.m_distFraction = ray.m_closestHitFraction;
    auto* body = btRigidBody::upcast(const_cast<btCollisionObject*>(ray.m_collisionObject));
    // A collider without a rigid body still counts as ground, so Bullet's shared fixed body stands
    // in for it; null would mean a miss.
    return body ? body : &btTypedConstraint::getFixedBody();
  }

 private:
  btCollisionWorld& world_;
  const btCollisionObject& self_;
};

// Replays recorded Steps into a Bullet world of its own. The caller alternates apply and step, one
// pair for each recorded Step, starting from the first.
class BareWorld {
 public:
  explicit BareWorld(btVector3 gravity) {
    world_.setGravity(gravity);
    // Bullet then refreshes bounding boxes for active objects only, which saves work but leaves a
    // moved static collider to be updated by hand in apply.
    world_.setForceUpdateAllAabbs(false);
  }
  // The world holds raw pointers, and the objects are destroyed before it is. Vehicles leave first
  // because they refer to their chassis, then the objects.
  ~BareWorld() {
    for (auto& v : vehicles_)
      if (v.second.vehicle) world_.removeAction(v.second.vehicle.get());
    for (auto& [slot, o] : objects_)
      remove(*o);
  }
  BareWorld(const BareWorld&) = delete;
  BareWorld& operator=(const BareWorld&) = delete;

  // The order matters: vehicles go before the bodies they ride on, and bodies are added before
  // vehicles that need them. States, forces and controls come last, when every slot they name
  // exists.
  void apply(const Step& s) {
    for (int slot : s.vehicleRemovals) {
      world_.removeAction(vehicles_[slot].vehicle.get());
      vehicles_.erase(slot);
    }
    for (int slot : s.removals) {
      remove(*objects_[slot]);
      objects_.erase(slot);
    }
    for (const Addition& a : s.additions)
      add(a);
    for (const VehicleAddition& a : s.vehicleAdditions)
      addVehicle(a);
    for (const auto& [slot, pose] : s.placements) {
      btCollisionObject& o = *objects_[slot];
      o.setWorldTransform(pose);
      // Without this the broadphase would go on finding the collider at its old place.
      world_.updateSingleAabb(&o);
    }
    for (const auto& [slot, state] : s.bodies) {
      auto& rb = static_cast<btRigidBody&>(*objects_[slot]);
      // Bullet reads a kinematic body's pose from its motion state when it steps and derives the
      // velocity from the distance moved, so setting the pose or velocities directly would not do.
      if (rb.isKinematicObject()) {
        rb.getMotionState()->setWorldTransform(state.pose);
        continue;
      }
      rb.setWorldTransform(state.pose);
      rb.setInterpolationWorldTransform(state.interpolated);
      rb.setLinearVelocity(state.linear);
      rb.setAngularVelocity(state.angular);
      // setActivationState would leave a body with deactivation disabled as it is; the forced
      // version applies the recorded state regardless.
      rb.forceActivationState(state.activation);
      rb.setDeactivationTime(state.stillFor);
    }
    // The step adds gravity itself and clears all forces when it is done, so each push acts for
    // one step and must not include gravity.
    for (const auto& [slot, force] : s.forces)
      static_cast<btRigidBody&>(*objects_[slot]).applyCentralForce(force);
    for (const auto& [slot, w] : s.wheels) {
      btRaycastVehicle& v = *vehicles_[slot].vehicle;
      for (int i = 0; i < v.getNumWheels() && i < 4; ++i) {
        v.applyEngineForce(w.engine[i], i);
        v.setBrake(w.brake[i], i);
        v.setSteeringValue(w.steering[i], i);
      }
    }
  }

  // With 0 as the maximum number of substeps Bullet takes exactly one step of dt instead of saving
  // up time, which keeps steps and recorded Steps one to one.
  void step(btScalar dt) { world_.stepSimulation(dt, 0, dt); }
  int objectCount() const { return world_.getNumCollisionObjects(); }

 private:
  // The vehicle uses the ray caster through a raw pointer. Members are destroyed in reverse order,
  // so the caster is declared first and goes last.
  struct Vehicle {
    std::unique_ptr<PlainWheelRays> rays;
    std::unique_ptr<btRaycastVehicle> vehicle;
  };

  void add(const Addition& a) {
    std::unique_ptr<btCollisionObject> o;
    if (a.body) {
      motions_[a.slot] = std::make_unique<btDefaultMotionState>(a.state.pose);
      btRigidBody::btRigidBodyConstructionInfo info(a.mass, motions_[a.slot].get(), a.shape,
                                                    a.inertia);
      auto rb = std::make_unique<btRigidBody>(info);
      // Set before the body joins the world, because addRigidBody handles static and kinematic
      // bodies differently.
      rb->setCollisionFlags(a.flags);
      rb->setDamping(a.linearDamping, a.angularDamping);
      rb->setAngularFactor(a.angularFactor);
      rb->setFlags(a.bodyFlags);
      rb->setWorldTransform(a.state.pose);
      rb->setInterpolationWorldTransform(a.state.interpolated);
      world_.addRigidBody(rb.get(), a.group, a.mask);
      // addRigidBody gives a dynamic body the world's gravity, so the body's own value has to be
      // set after it.
      rb->setGravity(a.gravity);
      rb->setLinearVelocity(a.state.linear);
      rb->setAngularVelocity(a.state.angular);
      o = std::move(rb);
    } else {
      o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(a.shape);
      o->setCollisionFlags(a.flags);
      o->setWorldTransform(a.state.pose);
      world_.addCollisionObject(o.get(), a.group, a.mask);
    }
    o->setFriction(a.friction);
    o->setRestitution(a.restitution);
    // Comes after the object was added, since Bullet puts static bodies to sleep on adding them
    // and would overwrite an earlier value.
    o->forceActivationState(a.state.activation);
    objects_[a.slot] = std::move(o);
  }

  void addVehicle(const VehicleAddition& a) {
    auto& chassis = static_cast<btRigidBody&>(*objects_[a.chassis]);
    Vehicle& v = vehicles_[a.chassis];
    btRaycastVehicle::btVehicleTuning tuning = a.tuning;
    v.rays = std::make_unique<PlainWheelRays>(world_, chassis);
    v.vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, v.rays.get());
    // The axis indices for right, up and forward: x, y and z.
    v.vehicle->setCoordinateSystem(0, 1, 2);
    for (const btWheelInfo& w : a.wheels) {
      // addWheel sets up a fresh wheel, and the assignment below then replaces it with the
      // recorded one, including its current rotation, suspension and forces.
      btWheelInfo& added = v.vehicle->addWheel(w.m_chassisConnectionPointCS, w.m_wheelDirectionCS,
                                               w.m_wheelAxleCS, w.m_suspensionRestLength1,
                                               w.m_wheelsRadius, tuning, w.m_bIsFrontWheel);
      added = w;
    }
    world_.addAction(v.vehicle.get());
  }

  // Only takes the object out of the world; objects_ still owns it, and the caller decides when it
  // is freed.
  void remove(btCollisionObject& o) {
    if (auto* rb = btRigidBody::upcast(&o)) {
      world_.removeRigidBody(rb);
    } else {
      world_.removeCollisionObject(&o);
    }
  }

  // Declaration order is part of the design: the world is built on the four objects above it and
  // destroyed before them, and motion states outlive the bodies that point to them.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::unordered_map<int, std::unique_ptr<btDefaultMotionState>> motions_;
  std::unordered_map<int, std::unique_ptr<btCollisionObject>> objects_;
  std::unordered_map<int, Vehicle> vehicles_;
};

// ---------------------------------------------------------------------------------------------
// Playing the level.

// The level measured: bear 3 unless HH_BENCH_LEVEL names another.
std::string measuredLevel() {
  const char* named = std::getenv("HH_BENCH_LEVEL");
  // An empty variable counts as unset.
  return named && *named ? named : "bear:3";
}

// Plays `request` ("MODE:LEVEL") from a store where it is open; `frame(inLevel)` runs every
// frame, told whether the level is being played. False when the level was not won.
template <class Frame>
bool playLevel(GameApp& app, const std::string& request, Frame&& frame) {
  Preferences& prefs = app.engine().prefs();
  LevelCounts counts = levelCounts(app.engine());
  // Returns before the store is touched when the request does not fit the level counts.
  if (WalkthroughPlan::check(request, &counts)) return false;
  // The last entry of the plan is the level to be measured, and it says which mode's keys to
  // unlock.
  PlannedLevel target = WalkthroughPlan::build(request, prefs, counts).back();
  const ModeKeys& keys = kModes[static_cast<std::size_t>(target.mode)];
  if (*keys.unlockFlag) prefs.setInt(keys.unlockFlag, 1);
  prefs.setInt(keys.unlockKey, target.level);
  std::ostringstream quiet;
  // The plan is built a second time because build reads the preferences, which now have the level
  // open.
  Walkthrough bot(app, WalkthroughPlan::build(request, prefs, counts), quiet);
  Engine& engine = app.engine();
  while (bot.tick()) {
    // Turns true once the Gameplay scene is active and false for good at the bot's first report,
    // so frames after the result are not counted.
    bool inLevel = engine.scenes().activeSceneName() == "Gameplay" && bot.reports().empty();
    // The callback has to run the engine frame itself; nothing else in this loop advances the
    // game.
    frame(inLevel);
  }
  return bot.exitStatus() == 0;
}

struct Figures {
  double seconds = 0;
  int frames = 0;
};

// Kept out of line so that the profiler can find it by name. Only runFrame lies between the two
// clock readings.
[[gnu::noinline]] double ourLevelFrame(Engine& engine) {
  auto start = Clock::now();
  engine.runFrame(kFrame);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

Figures ourFrames(GameApp& app, const std::string& level) {
  Figures f;
  Engine& engine = app.engine();
  bool won = playLevel(app, level, [&](bool inLevel) {
    if (!inLevel) {
      // Menus and loading still have to run for the bot to get anywhere, but their time is left
      // out.
      engine.runFrame(kFrame);
      return;
    }
    f.seconds += ourLevelFrame(engine);
    ++f.frames;
  });
  // Zero frames is how the caller learns that the level was lost; the time gathered is then
  // meaningless.
  if (!won) f.frames = 0;
  return f;
}

// Starts at 1 because the caller has already applied and stepped the first Step, which builds the
// whole world, outside the timing. Applying the later changes is part of the measured time.
[[gnu::noinline]] double bareSteps(BareWorld& world, const std::vector<Step>& steps) {
  auto start = Clock::now();
  for (std::size_t i = 1; i < steps.size(); ++i) {
    world.apply(steps[i]);
    world.step(static_cast<btScalar>(0.02));
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_BusiestLevelAgainstBareBullet(benchmark::State& state) {
  Log::setEcho(false);
  const std::string level = measuredLevel();
  state.SetLabel(level);
  // What the game does to its world at each step, recorded from a run of its own (one engine
  // at a time, so it goes before the measured run).
  std::vector<Step> steps;
  // Declared outside the recording block because the Additions in steps point at these shapes
  // until the last bare world is gone.
  ShapeCopies shapes;
  btVector3 gravity;
  bool won = false;
  {
    FreshInstall recorded;
    std::unique_ptr<Recorder> recorder;
    // Ends the recording: the results are moved out first, then the recorder is destroyed, which
    // unhooks its callbacks from the game's world.
    auto keep = [&] {
      steps = std::move(recorder->steps);
      shapes = std::move(recorder->shapes);
      recorder.reset();
    };
    gravity = recorded.app().physics().nativeWorld().getGravity();
    won = playLevel(recorded.app(), level, [&](bool inLevel) {
      // Created just before the level's first frame runs, so that frame's steps are recorded too.
      // The check on steps prevents a second recording from replacing one already kept.
      if (inLevel && !recorder && steps.empty())
        recorder = std::make_unique<Recorder>(recorded.app().physics());
      if (!inLevel && recorder) keep();
      recorded.app().engine().runFrame(kFrame);
    });
    // For a run that ends while still in the level. It has to happen inside this block, while the
    // world that the recorder unhooks from exists.
    if (recorder) keep();
  }
  if (!won || steps.empty()) {
    state.SkipWithError((level + " was not won").c_str());
    return;
  }
  Figures ours;
  double floor = 0;
  int objects = 0;
  for (auto _ : state) {
    FreshInstall install;
    ours = ourFrames(install.app(), level);
    BareWorld bare(gravity);
    bare.apply(steps.front());  // the world as the level's first step found it
    bare.step(static_cast<btScalar>(0.02));
    objects = bare.objectCount();
    floor = bareSteps(bare, steps);
  }
  // Also keeps the divisions below away from zero.
  if (ours.frames == 0) {
    state.SkipWithError((level + " was not won").c_str());
    return;
  }
  double frames = ours.frames;
  state.counters["frames"] = frames;
  state.counters["steps"] = static_cast<double>(steps.size());
  state.counters["objects"] = objects;
  state.counters["ours_us"] = ours.seconds / frames * 1e6;
  // Divided by the game's frames and not by Bullet's steps, so that it compares with ours_us: 0.03
  // s over 600 frames is 50 us.
  state.counters["floor_us"] = floor / frames * 1e6;
  state.counters["ratio"] = floor > 0 ? ours.seconds / floor : 0;
}
// One iteration plays the whole level. The time column therefore includes the boot, the menus and
// the replay; the counters are the figures to read.
BENCHMARK(BM_BusiestLevelAgainstBareBullet)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace hh
