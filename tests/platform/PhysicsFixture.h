/*
 * Sets up physics scenes for tests: an engine with a world bound to it, one-call builders for
 * boxes and balls, and a recorder that turns contacts into strings. A test places its objects,
 * puts a recorder on those whose contacts matter, advances with steps() and then searches the
 * recorded list. The list keeps the order of arrival, so a test can check sequence as well as
 * number.
 */
#pragma once
// An engine with a physics world, a contact recorder and builders for small scenes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "physics/BoxCollider.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace hh::test {

// Records every contact notification its object receives as "label:kind:otherName".
class ContactLog : public Behaviour {
 public:
  std::string label = "log";
  std::vector<std::string> seen;
  void onTriggerEnter(Collider& o) override { note("enter", o); }
  void onTriggerStay(Collider& o) override { note("stay", o); }
  void onTriggerExit(Collider& o) override { note("exit", o); }
  // These entries have a fourth part, the tag, as in "log:hit:Wall:Solid", so count() needs it
  // spelled out too.
  void onCollisionEnter(const Collision& c) override {
    seen.push_back(label + ":hit:" + c.gameObject->name() + ":" + c.tag());
  }
  void note(const char* kind, Collider& o) {
    seen.push_back(label + ":" + kind + ":" + o.gameObject().name());
  }
  // Matches whole entries only: "log:enter:Ball" does not count "log:enter:Ball2".
  int count(const std::string& entry) const {
    return static_cast<int>(std::count(seen.begin(), seen.end(), entry));
  }
  static void bind(TypeBuilder<ContactLog>&) {}
};

// The registry is global and outlives each fixture, so only the first test in the process adds the
// type.
inline void registerContactLog() {
  if (!TypeRegistry::global().find("ContactLog")) {
    TypeRegistry::global().add<ContactLog>("ContactLog", "Behaviour");
  }
}

class PhysicsTest : public EngineTest {
 protected:
  PhysicsTest() { registerContactLog(); }

  // One physics step per frame.
  void steps(int n) { frames(n, 0.02); }

  GameObject& box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false,
                  GameObject* parent = nullptr) {
    GameObject& o = engine.createObject(name, parent);
    o.transform().setPosition(at);
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return o;
  }
  // A dynamic 1 m ball with its own recorder.
  GameObject& ball(const std::string& name, Vec3 at, bool gravity = true) {
    GameObject& o = engine.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<SphereCollider>();
    auto& rb = o.addComponent<Rigidbody>();
    rb.useGravity = gravity;
    return o;
  }
  ContactLog& logOn(GameObject& o, const std::string& label) {
    auto& l = o.addComponent<ContactLog>();
    l.label = label;
    return l;
  }

  // A member of the derived class, so it is built after the base's engine and destroyed before it.
  PhysicsWorld world{engine};
};

}  // namespace hh::test
