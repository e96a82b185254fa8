// Delayed calls, by member and by name, and timed routines.

#include <gmock/gmock.h>

#include "EngineFixture.h"

namespace hh::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Each test drives the engine by hand: it schedules calls or routines on a component, steps whole
// frames, then reads the ping counter, the journal or the scheduler's own counts. Time moves only
// through frames(), so frame count times frame length says exactly what is due. The journal keeps
// growing until drained, so tests drain it before the stretch they want to judge. Two
// parameterised suites cover when a call fires and what ends it; the other tests cover routines,
// ordering and calls made while others run.
struct DelayCase {
  const char* name;
  double delay;
  double frameDt;
  int framesBeforeFiring;  // frames that pass with no call
};

class DelayedCallTiming : public EngineTest, public testing::WithParamInterface<DelayCase> {};

// The ping count is checked on both sides of the firing frame, so a call that comes a frame early
// fails as surely as a late one. For 0.5 s in frames of 0.1 s, four frames pass with no ping and
// the fifth reaches 0.5.
TEST_P(DelayedCallTiming, FiresInTheFirstFrameThatReachesItsTime) {
  const DelayCase& c = GetParam();
  Probe& p = addProbe(engine.createObject("o"), "p");
  p.invoke("Ping", c.delay);
  frames(c.framesBeforeFiring, c.frameDt);
  EXPECT_EQ(p.pings, 0);
  frames(1, c.frameDt);
  EXPECT_EQ(p.pings, 1);
  frames(5, c.frameDt);
  EXPECT_EQ(p.pings, 1) << "a delayed call runs once";
}

// Zero and negative delays expect no waiting frames: scheduled between frames, they fire in the
// very next one. The last case steps by 0.25 s, so its one second is reached in the fourth frame.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedCallTiming,
                         testing::Values(DelayCase{"half_second", 0.5, 0.1, 4},
                                         DelayCase{"sub_frame", 0.001, 1.0 / 60, 0},
                                         DelayCase{"zero", 0.0, 1.0 / 60, 0},
                                         DelayCase{"negative_is_zero", -3.0, 1.0 / 60, 0},
                                         DelayCase{"one_second_at_60fps", 1.0, 0.25, 3}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(EngineTest, SelfReschedulingTinyDelayRunsOnceAFrame) {
  Probe& p = addProbe(engine.createObject("o"), "p");
  p.repeat();
  // Drops whatever the direct call above journalled, so that the count below holds only runs made
  // by the scheduler. The delay is shorter than a frame, yet ten frames must give ten runs, not
  // several in each.
  drainJournal();
  frames(10);
  auto j = drainJournal();
  EXPECT_EQ(std::count(j.begin(), j.end(), "p:repeat"), 10);
}

struct SurvivalCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture; they get all they need as
  // arguments. It runs after both calls are scheduled and before any frame.
  void (*act)(Engine&, GameObject&, Probe&);
  int expectedPings;
};

class DelayedCallSurvival : public EngineTest, public testing::WithParamInterface<SurvivalCase> {};

// Two calls are pending at once so that cancelling one by name can be told from cancelling both.
// Twelve frames of 1/60 s make 0.2 s, twice the delay: a call that survived has fired by then.
TEST_P(DelayedCallSurvival, DisableAndDeactivateKeepCallsDestroyAndCancelEndThem) {
  GameObject& o = engine.createObject("o");
  Probe& p = addProbe(o, "p");
  p.invoke("Ping", 0.1);
  p.invoke("Repeat", 0.1);
  GetParam().act(engine, o, p);
  Ref<Probe> ref(&p);
  frames(12, 1.0 / 60);
  // Reads through the reference because a case may end the component; a lost one counts as no
  // pings.
  int pings = ref ? ref.get()->pings : 0;
  EXPECT_EQ(pings, GetParam().expectedPings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayedCallSurvival,
    testing::Values(
        SurvivalCase{"untouched", [](Engine&, GameObject&, Probe&) {}, 1},
        SurvivalCase{"disabled", [](Engine&, GameObject&, Probe& p) { p.setEnabled(false); }, 1},
        SurvivalCase{"deactivated", [](Engine&, GameObject& o, Probe&) { o.setActive(false); }, 1},
        SurvivalCase{"cancel_by_name",
                     [](Engine&, GameObject&, Probe& p) { p.cancelInvoke("Ping"); }, 0},
        SurvivalCase{"cancel_other_name",
                     [](Engine&, GameObject&, Probe& p) { p.cancelInvoke("Repeat"); }, 1},
        SurvivalCase{"cancel_all", [](Engine&, GameObject&, Probe& p) { p.cancelInvoke(); }, 0},
        SurvivalCase{"paused", [](Engine& e, GameObject&, Probe&) { e.setTimeScale(0); }, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The first frame lets the destruction take effect, and the drain discards what was journalled up
// to then. The counts at the end matter as well as the empty journal: they show that the entries
// are gone, not merely passed over.
TEST_F(EngineTest, DestroyEndsDelayedCallsAndRoutines) {
  GameObject& o = engine.createObject("o");
  Probe& p = addProbe(o, "p");
  p.invoke("Repeat", 0.001);
  p.startSteps();
  engine.destroy(o);
  frames(1);
  drainJournal();
  frames(120);
  EXPECT_THAT(drainJournal(), ElementsAre());
  EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
  EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
}

// The second step waits half a second of scaled time and the third half a second of real time.
// Thirty frames make 0.5 s, so 31 leave one to spare. The last stretch runs at scale 0, where only
// a real wait can end.
TEST_F(EngineTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
  Probe& p = addProbe(engine.createObject("o"), "p");
  p.startSteps();
  frames(1);
  drainJournal();
  engine.setTimeScale(0);
  frames(120);
  auto j = drainJournal();
  EXPECT_EQ(std::count(j.begin(), j.end(), "p:r2"), 0) << "scaled wait must not pass at scale 0";
  engine.setTimeScale(1);
  frames(31);  // 0.5 s scaled
  j = drainJournal();
  EXPECT_EQ(std::count(j.begin(), j.end(), "p:r2"), 1);
  engine.setTimeScale(0);
  frames(31);  // 0.5 s real
  j = drainJournal();
  EXPECT_EQ(std::count(j.begin(), j.end(), "p:r3"), 1);
}

TEST_F(EngineTest, RoutinesStopOnDeactivationButNotOnDisable) {
  GameObject& o = engine.createObject("o");
  o.setActive(false);
  // Added while the object is inactive, the component wakes only at the activation below. Nothing
  // is drained before the first check, so that check lists its whole life so far: r0 comes before
  // the disable because startSteps() runs it at once, and r1 follows in the next frame although
  // the component is disabled.
  Probe& p = addProbe(o, "p");
  o.setActive(true);
  p.startSteps();
  p.setEnabled(false);
  frames(1);
  EXPECT_THAT(drainJournal(), ElementsAre("p:awake", "p:enable", "p:r0", "p:disable", "p:r1"));

  o.setActive(false);
  // Activating the object again must not resume the routine; two seconds are ample for its next
  // step to show if it did.
  o.setActive(true);
  frames(120);
  auto j = drainJournal();
  EXPECT_EQ(std::count(j.begin(), j.end(), "p:r2"), 0);
  EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
}

TEST_F(EngineTest, SeveralRoutinesRunSideBySideAndFirstStepRunsAtOnce) {
  Probe& p = addProbe(engine.createObject("o"), "p");
  drainJournal();
  p.startSteps();
  p.startSteps();
  EXPECT_THAT(drainJournal(), ElementsAre("p:r0", "p:r0"));
  frames(1);
  auto j = drainJournal();
  EXPECT_EQ(std::count(j.begin(), j.end(), "p:r1"), 2);
}

// A call named by member is the same call as one named by the bound operation's name.
TEST_F(EngineTest, DelayedCallByMemberIsTheBoundOperation) {
  Probe& p = addProbe(engine.createObject("o"), "p");
  p.invoke(&Probe::ping, 0.1);
  EXPECT_TRUE(p.isInvoking("Ping"));
  EXPECT_TRUE(p.isInvoking(&Probe::ping));
  EXPECT_FALSE(p.isInvoking(&Probe::repeat));
  p.cancelInvoke("Ping");
  EXPECT_FALSE(p.isInvoking(&Probe::ping));

  p.invoke("Ping", 0.1);
  p.cancelInvoke(&Probe::repeat);
  EXPECT_TRUE(p.isInvoking(&Probe::ping)) << "cancelling another member leaves it";
  p.cancelInvoke(&Probe::ping);
  EXPECT_FALSE(p.isInvoking("Ping"));

  // The calls cancelled above must leave nothing behind: this is the only one still pending, so
  // exactly one ping is due.
  p.invoke(&Probe::ping, 0.1);
  frames(12);
  EXPECT_EQ(p.pings, 1);
}

// Calls whose ops cancel and schedule other calls while the due ones run.
class Sequencer : public Behaviour {
 public:
  void a() { journal().push_back("a"); }
  void b() {
    journal().push_back("b");
    // Both calls fall due in the same frame, so this shows that a cancel reaches a call already
    // due but not yet run.
    cancelInvoke(&Sequencer::c);
    for (int i = 0; i < 64; ++i)  // enough to move the scheduler's storage
      invoke(&Sequencer::a, 0);
  }
  void c() { journal().push_back("c"); }
  void d() { journal().push_back("d"); }
  static void bind(TypeBuilder<Sequencer>& t) {
    t.op("A", &Sequencer::a);
    t.op("B", &Sequencer::b);
    t.op("C", &Sequencer::c);
    t.op("D", &Sequencer::d);
  }
};

// Schedules "A" (bound by its base) with no delay from its first per-frame step.
class EagerSequencer : public Sequencer {
 public:
  bool armed = true;
  void update() override {
    if (std::exchange(armed, false)) invoke(&Sequencer::a, 0);
  }
  // Binds nothing itself: "A" has to be found through the base type named at registration.
  static void bind(TypeBuilder<EagerSequencer>&) {}
};

// The registry is global and outlives a single test, so a later test in the same process finds the
// types there and adds nothing. The base is added first, since the second type names it.
void registerSequencers() {
  if (!TypeRegistry::global().find("Sequencer")) {
    TypeRegistry::global().add<Sequencer>("Sequencer", "Behaviour");
    TypeRegistry::global().add<EagerSequencer>("EagerSequencer", "Sequencer");
  }
}

TEST_F(EngineTest, DueCallsRunByDueTimeThenSchedulingOrderAndSeeCancelsAtOnce) {
  registerSequencers();
  auto& s = engine.createObject("s").addComponent<Sequencer>();
  s.invoke(&Sequencer::d, 0.05);
  s.invoke(&Sequencer::c, 0.04);  // cancelled by b before its turn
  s.invoke(&Sequencer::a, 0.01);
  s.invoke(&Sequencer::b, 0.01);  // same due time as a, scheduled after it
  // One frame of 0.1 s makes all four calls due together. By due time the order is a and b at
  // 0.01, c at 0.04, d at 0.05; b cancels c, which leaves a, b, d.
  frames(1, 0.1);
  EXPECT_THAT(drainJournal(), ElementsAre("a", "b", "d"));
  EXPECT_EQ(engine.scheduler().pendingCalls(), 64u) << "calls made while running wait a frame";
  frames(1, 0.1);
  auto j = drainJournal();
  EXPECT_EQ(j.size(), 64u);
  EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
}

// A call made inside a frame waits for the next one even with no delay, and at time scale 0 it
// waits through every frame until time runs again.
TEST_F(EngineTest, ZeroDelayRunsNeitherInItsOwnFrameNorWhileTimeIsStopped) {
  registerSequencers();
  auto& s = engine.createObject("s").addComponent<EagerSequencer>();
  frames(1);  // schedules it in its first update
  EXPECT_THAT(drainJournal(), IsEmpty());
  frames(1);
  EXPECT_THAT(drainJournal(), ElementsAre("a"));

  engine.setTimeScale(0);
  s.invoke(&Sequencer::a, 0);
  frames(5);
  EXPECT_THAT(drainJournal(), IsEmpty());
  engine.setTimeScale(1);
  frames(1);
  EXPECT_THAT(drainJournal(), ElementsAre("a"));
}

TEST_F(EngineTest, UnknownOperationInADelayedCallIsAnErrorLineNotACrash) {
  Probe& p = addProbe(engine.createObject("o"), "p");
  Log::drain();
  p.invoke("NoSuchOp", 0.1);
  // No frame has run yet: the error must come from invoke() itself, not when the call would have
  // been due.
  auto lines = Log::drain();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].error);
  EXPECT_NE(lines[0].text.find("NoSuchOp"), std::string::npos);
  EXPECT_FALSE(p.isInvoking("NoSuchOp"));
}

}  // namespace
}  // namespace hh::test
