// The whole order of one frame, on a small fixture that has something in every phase. Any two
// phases that swap change the journal.

#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace hh::test {
namespace {

// Notes every step it takes into the journal as "label:step". In its physics steps it drives
// its own kinematic body through a trigger zone: into it in the first step, out in the third.
class FrameRecorder : public Behaviour {
 public:
  std::string label = "rec";
  int fixedSteps = 0;

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void fixedUpdate() override {
    note("fixed");
    ++fixedSteps;
    if (fixedSteps == 1) transform().setPosition({0, 0, 0});
    if (fixedSteps == 3) transform().setPosition({10, 0, 0});
  }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void beforeDraw() override { note("draw"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onTriggerEnter(Collider&) override { note("enter"); }
  void onTriggerStay(Collider&) override { note("stay"); }
  void onTriggerExit(Collider&) override { note("exit"); }

  void early() { note("call-early"); }
  void later() { note("call-later"); }
  Routine steps() {
    co_await NextFrame{};
    note("routine");
  }

  void note(const std::string& what) { journal().push_back(label + ":" + what); }
  static void bind(TypeBuilder<FrameRecorder>& t) {
    t.op("Early", &FrameRecorder::early);
    t.op("Later", &FrameRecorder::later);
  }
};

// The physics world, noting each of its steps before it runs it (the simulation, then the
// contacts it delivers).
class MarkedWorld : public PhysicsWorld {
 public:
  using PhysicsWorld::PhysicsWorld;
  void step(float dt) override {
    journal().push_back("simulation");
    PhysicsWorld::step(dt);
  }
};

// Notes whether the key pressed before the frame is visible at the start of the frame.
class InputWitness : public FrameService {
 public:
  explicit InputWitness(Engine& engine) : engine_(engine) {}
  void beginFrame() override { journal().push_back(seen("service")); }
  std::string seen(const std::string& who) const {
    return who + (engine_.input().keyDown("Fire") ? ":key" : ":no-key");
  }

 private:
  Engine& engine_;
};

class FrameOrderTest : public EngineTest {
 protected:
  FrameOrderTest() {
    if (!TypeRegistry::global().find("FrameRecorder")) {
      TypeRegistry::global().add<FrameRecorder>("FrameRecorder", "Behaviour");
    }
  }
  MarkedWorld world{engine};
};

TEST_F(FrameOrderTest, OneFrameRunsEveryPhaseInOrder) {
  // A kinematic ball far left of a trigger zone at the origin.
  auto& zone = engine.createObject("Zone").addComponent<BoxCollider>();
  zone.setSize({2, 2, 2});
  zone.setTrigger(true);
  GameObject& mover = engine.createObject("Mover");
  mover.transform().setPosition({-10, 0, 0});
  mover.addComponent<SphereCollider>();
  mover.addComponent<Rigidbody>().setKinematic(true);
  auto& m = mover.addComponent<FrameRecorder>();
  m.label = "mover";
  // An object that an SDK callback brings to life and drops again.
  GameObject& guest = engine.createObject("Guest");
  guest.setActive(false);
  guest.addComponent<FrameRecorder>().label = "guest";

  InputWitness witness(engine);
  engine.addFrameService(&witness);
  engine.setRenderHook([] { journal().push_back("render"); });

  // Between frames: a key goes down, a callback is handed over, calls and a routine wait, and
  // a scene load is asked for. Calls run by due time: "Early" is scheduled last.
  engine.input().pressKey("Fire");
  engine.dispatcher().post([&] {
    journal().push_back(witness.seen("dispatch"));
    guest.setActive(true);
    engine.destroy(guest);
  });
  m.invoke(&FrameRecorder::later, 0.03);
  m.invoke(&FrameRecorder::early, 0.01);
  m.startRoutine(m.steps());
  engine.scenes().loadScene("Second");
  drainJournal();

  frames(1, 0.06);  // three physics steps
  EXPECT_THAT(
      drainJournal(true),
      testing::ElementsAre(
          // 1. input, 2. the dispatcher (the guest wakes inside it)
          "service:key", "dispatch:key", "guest:awake", "guest:enable",
          // 3. first-frame steps, the guest's included
          "mover:start", "guest:start",
          // 4. physics: behaviours, then the simulation, then contacts
          "mover:fixed", "guest:fixed", "simulation", "mover:enter",  //
          "mover:fixed", "guest:fixed", "simulation", "mover:stay",   //
          "mover:fixed", "guest:fixed", "simulation", "mover:exit",
          // 5. per-frame steps, 6. delayed calls by due time, then routines
          "mover:update", "guest:update", "mover:call-early", "mover:call-later", "mover:routine",
          // 7. late steps, then, in a drawn frame, the draw-only steps and rendering
          "mover:late", "guest:late", "mover:draw", "guest:draw", "render",
          // 8. destroys, then the scene load (which clears the rest)
          "guest:disable", "guest:destroy", "mover:disable", "mover:destroy", "other:awake",
          "other:enable"));

  engine.removeFrameService(&witness);
}

TEST_F(FrameOrderTest, AFrameThatIsNotDrawnSkipsOnlyTheDrawOnlySteps) {
  auto& r = engine.createObject("R").addComponent<FrameRecorder>();
  r.label = "r";
  auto steps = [this] {
    std::vector<std::string> seen = drainJournal();
    std::erase(seen, "simulation");
    return seen;
  };
  frames(1);
  drainJournal();
  frames(1);
  EXPECT_THAT(steps(), testing::ElementsAre("r:update", "r:late")) << "no window";
  EXPECT_FALSE(engine.drawsFrames());
  drawFrames(engine);
  frames(1);
  EXPECT_THAT(steps(), testing::ElementsAre("r:update", "r:late", "r:draw"));
  r.setEnabled(false);
  frames(1);
  EXPECT_THAT(steps(), testing::ElementsAre("r:disable")) << "a disabled one draws nothing";
  engine.setRenderHook(nullptr);
  r.setEnabled(true);
  frames(1);
  EXPECT_THAT(steps(), testing::ElementsAre("r:enable", "r:update", "r:late"));
}

}  // namespace
}  // namespace hh::test
