// The life cycle of behaviours and the order of one frame.

#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "EngineFixture.h"

namespace hh::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(EngineTest, SceneLoadCreatesParentsFirstThenFirstFrameBeforeAnyStep) {
  loadText(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a"}],
     "children": [{"name": "B", "components": [{"type": "Probe", "label": "b"}]}]}]})");
  EXPECT_THAT(drainJournal(), ElementsAre("a:awake", "a:enable", "b:awake", "b:enable"));

  frames(1, 0.02);  // exactly one physics step
  EXPECT_THAT(drainJournal(true), ElementsAre("a:start", "b:start", "a:fixed", "b:fixed",
                                              "a:update", "b:update", "a:late", "b:late"));
}

TEST_F(EngineTest, PhysicsStepsFollowScaledTime) {
  GameObject& o = engine.createObject("o");
  addProbe(o, "p");
  frames(1, 0.05);  // start + two fixed steps, 0.01 carried over
  auto count = [&] {
    auto j = drainJournal(true);
    return std::count(j.begin(), j.end(), "p:fixed");
  };
  EXPECT_EQ(count(), 2);
  frames(1, 0.01);  // 0.02 accumulated
  EXPECT_EQ(count(), 1);
  engine.setTimeScale(0);
  frames(10, 0.05);
  EXPECT_EQ(count(), 0);
}

TEST_F(EngineTest, InactiveObjectIsCreatedWhenFirstActivated) {
  GameObject& parent = engine.createObject("parent");
  parent.setActive(false);
  GameObject& child = engine.createObject("child", &parent);
  addProbe(child, "c");
  EXPECT_THAT(drainJournal(), IsEmpty());
  frames(2);
  EXPECT_THAT(drainJournal(), IsEmpty());

  parent.setActive(true);
  EXPECT_THAT(drainJournal(), ElementsAre("c:awake", "c:enable"));
  frames(1, 0.01);
  EXPECT_THAT(drainJournal(), ElementsAre("c:start", "c:update", "c:late"));

  parent.setActive(false);
  parent.setActive(true);
  EXPECT_THAT(drainJournal(), ElementsAre("c:disable", "c:enable"));
}

TEST_F(EngineTest, DisabledBehaviourIsCreatedButStartsOnlyOnceEnabled) {
  GameObject& o = engine.createObject("o");
  o.setActive(false);
  Probe& p = addProbe(o, "p");
  p.setEnabled(false);
  o.setActive(true);
  EXPECT_THAT(drainJournal(), ElementsAre("p:awake"));
  frames(2);
  EXPECT_THAT(drainJournal(), IsEmpty());
  p.setEnabled(true);
  EXPECT_THAT(drainJournal(), ElementsAre("p:enable"));
  frames(1, 0.01);
  EXPECT_THAT(drainJournal(), ElementsAre("p:start", "p:update", "p:late"));
}

// A behaviour activated during the per-frame step gets no step before its first frame.
class Activator : public Behaviour {
 public:
  ObjectRef target;
  void update() override {
    if (GameObject* t = target.get()) t->setActive(true);
  }
  static void bind(TypeBuilder<Activator>&) {}
};

TEST_F(EngineTest, BehaviourActivatedMidFrameWaitsForNextFrameToStart) {
  if (!TypeRegistry::global().find("Activator")) {
    TypeRegistry::global().add<Activator>("Activator", "Behaviour");
  }
  GameObject& a = engine.createObject("a");
  GameObject& b = engine.createObject("b");
  b.setActive(false);
  addProbe(b, "b");
  a.addComponent<Activator>().target = &b;
  frames(1, 0.01);
  EXPECT_THAT(drainJournal(), ElementsAre("b:awake", "b:enable"));
  frames(1, 0.01);
  EXPECT_THAT(drainJournal(), ElementsAre("b:start", "b:update", "b:late"));
}

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject& parent = engine.createObject("parent");
  GameObject& child = engine.createObject("child", &parent);
  addProbe(parent, "p");
  Probe& c = addProbe(child, "c");
  Ref<Probe> childProbe(&c);
  ObjectRef childRef(&child);
  frames(1);
  drainJournal();

  engine.destroy(parent);
  EXPECT_TRUE(childRef) << "destroy waits for the end of the frame";
  EXPECT_EQ(engine.findPath("parent/child"), &child);
  frames(1, 0.01);
  EXPECT_THAT(drainJournal(), ElementsAre("p:update", "c:update", "p:late", "c:late", "p:disable",
                                          "c:disable", "p:destroy", "c:destroy"));
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(childProbe);
  EXPECT_EQ(engine.findPath("parent"), nullptr);
  frames(1);
  EXPECT_THAT(drainJournal(), IsEmpty());
}

// A destroyed object's slot goes to the next object made; handles to the old one must not
// reach the newcomer.
TEST_F(EngineTest, StaleHandleReadsMissingAfterItsSlotIsReused) {
  GameObject& old = engine.createObject("old");
  Ref<Probe> oldProbe(&addProbe(old, "old"));
  ObjectRef oldRef(&old);
  HandleId oldId = old.handleId();
  HandleId oldProbeId = oldProbe.id();
  engine.destroy(old);
  frames(1);

  GameObject& fresh = engine.createObject("fresh");
  Probe& freshProbe = addProbe(fresh, "fresh");
  ASSERT_EQ(fresh.handleId().index, oldId.index) << "the fixture must reuse the object slot";
  ASSERT_EQ(freshProbe.handleId().index, oldProbeId.index) << "and the component slot";

  EXPECT_EQ(oldRef.get(), nullptr);
  EXPECT_EQ(oldProbe.get(), nullptr);
  EXPECT_EQ(ObjectRef(&fresh).get(), &fresh);
  Log::drain();
  oldProbe.with("Probe.Ping", [](Probe& p) { p.ping(); });
  setActive(oldRef, false, "old.SetActive");
  EXPECT_EQ(freshProbe.pings, 0);
  EXPECT_TRUE(fresh.activeSelf());
  auto lines = Log::drain();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "missing reference: Probe.Ping");
  EXPECT_EQ(lines[1].text, "missing reference: old.SetActive");
}

// Holds references under data names that differ from its C++ names, as the game's older
// behaviours do; the missing-reference line must read the data names.
class RefHolder : public Behaviour {
 public:
  ObjectRef partner;
  std::vector<ObjectRef> partners;
  Ref<Probe> probe;
  static void bind(TypeBuilder<RefHolder>& t) {
    t.field("_partnerobj", &RefHolder::partner);
    t.field("partnerList", &RefHolder::partners);
    t.field("probeScript", &RefHolder::probe);
  }
};

struct MissingFieldCase {
  const char* name;
  std::function<void(RefHolder&)> act;  // reaches through one field
  const char* line;                     // the debug line it writes, or "" for none
};

class MissingField : public EngineTest, public testing::WithParamInterface<MissingFieldCase> {
 protected:
  MissingField() {
    if (!TypeRegistry::global().find("holder_script"))
      TypeRegistry::global().add<RefHolder>("holder_script", "Behaviour");
  }
};

// The fixture: a holder whose partner list has one live object and one destroyed, and whose
// single references are never set.
TEST_P(MissingField, NamesTheFieldByItsBinding) {
  RefHolder& h = engine.createObject("holder").addComponent<RefHolder>();
  GameObject& live = engine.createObject("live");
  GameObject& gone = engine.createObject("gone");
  h.partners = {&live, &gone};
  engine.destroy(gone);
  frames(1);
  Log::drain();
  GetParam().act(h);
  auto lines = Log::drain();
  if (*GetParam().line == '\0') {
    EXPECT_TRUE(lines.empty()) << lines[0].text;
  } else {
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, std::string("missing reference: ") + GetParam().line);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingField,
    testing::Values(MissingFieldCase{"NeverSetObject",
                                     [](RefHolder& h) { setActive(h, &RefHolder::partner, false); },
                                     "holder_script: _partnerobj"},
                    MissingFieldCase{"NeverSetComponent",
                                     [](RefHolder& h) {
                                       with(h, &RefHolder::probe, [](Probe& p) { p.ping(); });
                                     },
                                     "holder_script: probeScript"},
                    MissingFieldCase{"LiveElement",
                                     [](RefHolder& h) {
                                       setActive(h, &RefHolder::partners, 0, false);
                                       if (h.partners[0].get()->activeSelf())
                                         Log::debug("the element was not reached");
                                     },
                                     ""},
                    MissingFieldCase{
                        "DestroyedElement",
                        [](RefHolder& h) { setActive(h, &RefHolder::partners, 1, false); },
                        "holder_script: partnerList[1]"},
                    MissingFieldCase{"ElementPastTheEnd",
                                     [](RefHolder& h) {
                                       with(h, &RefHolder::partners, 2,
                                            [](GameObject&) { Log::debug("ran on no object"); });
                                     },
                                     "holder_script: partnerList[2]"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(EngineTest, ReparentingKeepsTheWorldPlacement) {
  GameObject& a = engine.createObject("a");
  a.transform().setPosition({10, 0, 0});
  a.transform().setEulerAngles({0, 90, 0});
  a.transform().setLocalScale({2, 2, 2});
  GameObject& b = engine.createObject("b");
  b.transform().setPosition({10, 0, 4});
  b.setParent(&a);
  Vec3 p = b.transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 4, 1e-4);
  EXPECT_NEAR(b.transform().lossyScale().x, 1, 1e-5);
  a.transform().setPosition({0, 0, 0});  // moving the parent carries the child
  EXPECT_NEAR(b.transform().position().z, 4, 1e-4);
  EXPECT_NEAR(b.transform().position().x, 0, 1e-4);
  EXPECT_EQ(engine.roots().size(), 1u);
}

// World placement is kept between reads; every change up the chain must still show at once.
// Each step reads the leaf first (so its world values are known), changes something, and
// compares the leaf with its placement worked out afresh from the local values.
Vec3 freshPosition(const GameObject& o) {
  const GameObject* p = o.parent();
  if (!p) return o.transform().localPosition();
  Quat up = Quat::identity();
  Vec3 scale = Vec3::one();
  std::vector<const GameObject*> chain;
  for (const GameObject* a = p; a; a = a->parent())
    chain.insert(chain.begin(), a);
  Vec3 at{0, 0, 0};
  for (const GameObject* a : chain) {
    at = up * a->transform().localPosition().scaled(scale) + at;
    up = up * a->transform().localRotation();
    scale = scale.scaled(a->transform().localScale());
  }
  return up * o.transform().localPosition().scaled(scale) + at;
}

TEST_F(EngineTest, WorldPlacementFollowsEveryChangeUpTheChain) {
  GameObject& root = engine.createObject("Root");
  GameObject& mid = engine.createObject("Mid", &root);
  GameObject& leaf = engine.createObject("Leaf", &mid);
  GameObject& other = engine.createObject("Other");
  mid.transform().setLocalPosition({1, 0, 0});
  leaf.transform().setLocalPosition({0, 0, 2});
  other.transform().setLocalPosition({0, 5, 0});
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes{
      {"root moved",
       [&] {
         root.transform().setPosition({3, 0, 0});
       }},
      {"mid turned",
       [&] {
         mid.transform().setLocalEulerAngles({0, 90, 0});
       }},
      {"root scaled",
       [&] {
         root.transform().setLocalScale({2, 2, 2});
       }},
      {"mid moved under another parent", [&] { mid.setParent(&other, false); }},
      {"that parent moved",
       [&] {
         other.transform().setPosition({0, -5, 1});
       }},
      {"mid a root again", [&] { mid.setParent(nullptr, false); }},
  };
  for (const Change& c : changes) {
    (void)leaf.transform().position();
    c.apply();
    Vec3 got = leaf.transform().position(), want = freshPosition(leaf);
    EXPECT_NEAR(got.x, want.x, 1e-4) << c.what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << c.what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << c.what;
  }

  // A copy is built under a holder at the origin, then handed to its parent.
  other.transform().setPosition({10, 0, 0});
  mid.setParent(&other, false);
  (void)leaf.transform().position();
  GameObject& copy = engine.instantiate(mid, &root);
  Vec3 got = copy.child(0)->transform().position(), want = freshPosition(*copy.child(0));
  EXPECT_NEAR(got.x, want.x, 1e-4);
  EXPECT_NEAR(got.z, want.z, 1e-4);
}

// What watches a transform hears of every change to its world placement, once until it takes
// the news, however the change came: its own writes, an ancestor's, a new parent.
TEST_F(EngineTest, AWatchedTransformIsNotedOnceForEachRoundOfChanges) {
  GameObject& root = engine.createObject("Root");
  GameObject& mid = engine.createObject("Mid", &root);
  GameObject& leaf = engine.createObject("Leaf", &mid);
  GameObject& other = engine.createObject("Other");
  MoveLog log;
  leaf.transform().watch(log);
  std::vector<Transform*> taken;
  struct Round {
    const char* what;
    std::function<void()> apply;
    bool noted;
  };
  const std::vector<Round> rounds{
      {"nothing", [] {}, false},
      {"itself moved",
       [&] {
         leaf.transform().setLocalPosition({1, 0, 0});
       },
       true},
      {"itself moved twice",
       [&] {
         leaf.transform().setLocalPosition({2, 0, 0});
         leaf.transform().setLocalPosition({3, 0, 0});
       },
       true},
      {"the root turned",
       [&] {
         root.transform().setLocalEulerAngles({0, 90, 0});
       },
       true},
      {"the parent moved after only it was read",
       [&] {
         mid.transform().setLocalPosition({0, 1, 0});
         (void)mid.transform().position();
         mid.transform().setLocalPosition({0, 2, 0});
       },
       true},
      {"the parent moved under another", [&] { mid.setParent(&other, true); }, true},
      {"the old root moved",
       [&] {
         root.transform().setPosition({9, 9, 9});
       },
       false},
      {"a sibling tree moved",
       [&] {
         engine.createObject("Elsewhere").transform().setPosition({1, 1, 1});
       },
       false},
  };
  for (const Round& r : rounds) {
    r.apply();
    log.take(taken);
    EXPECT_EQ(taken,
              r.noted ? std::vector<Transform*>{&leaf.transform()} : std::vector<Transform*>{})
        << r.what;
  }

  // Counted watchers: the first unwatch leaves it watched, the second ends it.
  leaf.transform().watch(log);
  leaf.transform().unwatch(log);
  other.transform().setPosition({0, 1, 0});
  log.take(taken);
  EXPECT_EQ(taken.size(), 1u);
  leaf.transform().unwatch(log);
  other.transform().setPosition({0, 2, 0});
  log.take(taken);
  EXPECT_THAT(taken, IsEmpty());

  // A noted transform that goes leaves the log.
  GameObject& gone = engine.createObject("Gone");
  gone.transform().watch(log);
  gone.transform().setPosition({1, 0, 0});
  EXPECT_FALSE(log.empty());
  engine.destroy(gone);
  frames(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(EngineTest, InstantiateCopiesTheSubtreeAndPointsInnerReferencesIntoTheCopy) {
  auto roots = loadText(R"({"objects": [
    {"name": "Outside"},
    {"name": "Pen", "position": [5, 0, 0],
     "components": [{"type": "Probe", "label": "pen", "partner": "Pen/Gate"}],
     "children": [{"name": "Gate",
                   "components": [{"type": "Probe", "label": "gate", "partner": "Outside"}]}]}]})");
  drainJournal();
  GameObject& copy = engine.instantiate(*roots[1]);
  EXPECT_THAT(drainJournal(), ElementsAre("pen:awake", "pen:enable", "gate:awake", "gate:enable"));
  EXPECT_NE(&copy, roots[1]);
  EXPECT_EQ(copy.transform().position(), (Vec3{5, 0, 0}));
  EXPECT_EQ(copy.getComponent<Probe>()->partner.get(), copy.child(0));
  EXPECT_EQ(copy.child(0)->getComponent<Probe>()->partner.get(), roots[0]);
}

// The engine steps a behaviour only in the steps its type declares. An override inherited from
// a base in between, or one the registry cannot see, must still run.
struct StepCounts {
  int fixed = 0, update = 0, late = 0;
};
StepCounts& counts() {
  static StepCounts c;
  return c;
}
struct UpdatesOnly : Behaviour {
  void update() override { ++counts().update; }
  static void bind(TypeBuilder<UpdatesOnly>&) {}
};
struct InheritsUpdate : UpdatesOnly {
  static void bind(TypeBuilder<InheritsUpdate>&) {}
};
class HidesItsSteps : public Behaviour {
 public:
  static void bind(TypeBuilder<HidesItsSteps>&) {}

 private:
  void fixedUpdate() override { ++counts().fixed; }
  void lateUpdate() override { ++counts().late; }
};

TEST_F(EngineTest, EachStepRunsForTheTypesThatDeclareIt) {
  TypeRegistry& r = TypeRegistry::global();
  if (!r.find("UpdatesOnly")) r.add<UpdatesOnly>("UpdatesOnly", "Behaviour");
  if (!r.find("InheritsUpdate")) r.add<InheritsUpdate>("InheritsUpdate", "UpdatesOnly");
  if (!r.find("HidesItsSteps")) r.add<HidesItsSteps>("HidesItsSteps", "Behaviour");
  EXPECT_EQ(r.of<UpdatesOnly>().frameSteps, kUpdateStep) << "nothing else to step";

  GameObject& o = engine.createObject("o");
  o.addComponent<InheritsUpdate>();
  o.addComponent<HidesItsSteps>();
  counts() = {};
  frames(3, 0.02);
  EXPECT_EQ(counts().update, 3) << "an update inherited from a registered base";
  EXPECT_EQ(counts().fixed, 3) << "a private fixed step";
  EXPECT_EQ(counts().late, 3) << "a private late step";
}

// getComponent answers by class as C++ does, for a base, the class itself and an unrelated one,
// the same when asked again (the answers are kept per registered type).
TEST_F(EngineTest, GetComponentFindsAComponentByItsClassOrABase) {
  TypeRegistry& r = TypeRegistry::global();
  if (!r.find("UpdatesOnly")) r.add<UpdatesOnly>("UpdatesOnly", "Behaviour");
  if (!r.find("InheritsUpdate")) r.add<InheritsUpdate>("InheritsUpdate", "UpdatesOnly");
  if (!r.find("HidesItsSteps")) r.add<HidesItsSteps>("HidesItsSteps", "Behaviour");
  GameObject& o = engine.createObject("o");
  auto& hides = o.addComponent<HidesItsSteps>();
  auto& inherits = o.addComponent<InheritsUpdate>();
  GameObject& plain = engine.createObject("plain");
  auto& updates = plain.addComponent<UpdatesOnly>();
  for (int ask = 0; ask < 2; ++ask) {
    SCOPED_TRACE(ask == 0 ? "first ask" : "asked again");
    EXPECT_EQ(o.getComponent<UpdatesOnly>(), &inherits) << "through a base";
    EXPECT_EQ(o.getComponent<InheritsUpdate>(), &inherits);
    EXPECT_EQ(o.getComponent<HidesItsSteps>(), &hides);
    EXPECT_EQ(o.getComponent<Behaviour>(), &hides) << "the first of the two";
    EXPECT_EQ(o.getComponent<Probe>(), nullptr);
    EXPECT_EQ(o.getComponents<Behaviour>().size(), 2u);
    EXPECT_EQ(plain.getComponent<UpdatesOnly>(), &updates);
    EXPECT_EQ(plain.getComponent<InheritsUpdate>(), nullptr) << "a base is not its derived class";
  }
}

// Turns probes off and on from its update, as a game's behaviour may in the middle of the walk
// over the behaviours that update.
struct Switcher : Behaviour {
  std::vector<Probe*> turnOff, turnOn;
  void update() override {
    journal().push_back("switch:update");
    for (Probe* p : turnOff)
      p->setEnabled(false);
    for (Probe* p : turnOn)
      p->setEnabled(true);
  }
  static void bind(TypeBuilder<Switcher>&) {}
};

// A behaviour switched by one that updates before it is stepped as it stands when its turn
// comes; one whose turn has passed waits for the next frame; no other is skipped or stepped
// twice.
TEST_F(EngineTest, BehavioursSwitchedInTheMiddleOfAStepAreSteppedAsTheyStandWhenTheirTurnComes) {
  TypeRegistry& r = TypeRegistry::global();
  if (!r.find("Switcher")) r.add<Switcher>("Switcher", "Behaviour");
  struct Case {
    const char* what;
    const char* off;  // the probe the switcher turns off, or ""
    const char* on;   // the probe, off since the frame before, that it turns on, or ""
    std::vector<std::string> updates;
  };
  const Case cases[] = {
      {"an earlier one off",
       "before",
       "",
       {"before:update", "switch:update", "after:update", "last:update"}},
      {"a later one off", "after", "", {"before:update", "switch:update", "last:update"}},
      {"an earlier one on", "", "before", {"switch:update", "after:update", "last:update"}},
      {"a later one on",
       "",
       "after",
       {"before:update", "switch:update", "after:update", "last:update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& o = engine.createObject(c.what);
    Probe& before = addProbe(o, "before");
    auto& switcher = o.addComponent<Switcher>();
    Probe& after = addProbe(o, "after");
    addProbe(o, "last");
    auto probe = [&](std::string_view label) { return label == "before" ? &before : &after; };
    frames(1);  // every one started
    if (*c.on) probe(c.on)->setEnabled(false);
    if (*c.off) switcher.turnOff = {probe(c.off)};
    if (*c.on) switcher.turnOn = {probe(c.on)};
    drainJournal();
    frames(1);
    std::vector<std::string> updates = drainJournal();
    std::erase_if(updates, [](const std::string& e) { return !e.ends_with(":update"); });
    EXPECT_EQ(updates, c.updates);
    engine.destroyImmediate(o);
  }
}

}  // namespace
}  // namespace hh::test
