// Mistakes in C++ code stop the program in every build, with a message that says what to fix.

#include <gtest/gtest.h>

#include <functional>

#include "EngineFixture.h"
#include "physics/PhysicsWorld.h"

namespace hh::test {
namespace {

// A behaviour that binds one of its members and forgets the other.
class Forgetful : public Behaviour {
 public:
  // Of these three members just this one is bound below; forgotten() and unboundRef are what the
  // delayed-call, cancel, query and missing-reference cases name.
  void bound() {}
  void forgotten() {}
  ObjectRef unboundRef;
  static void bind(TypeBuilder<Forgetful>& t) { t.op("Bound", &Forgetful::bound); }
};

// Never registered.
class Stray : public Behaviour {
 public:
  // Empty, yet needed for add<Stray>() in the duplicate-name and missing-base cases. Those calls
  // run in the death-test child, so they leave the registry of the test process unchanged.
  static void bind(TypeBuilder<Stray>&) {}
};

struct ErrorCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and hold
  // nothing but letters, digits and underscores.
  const char* name;
  std::function<void(Engine&, Forgetful&)> act;
  // It is a regular expression searched for in the child's error output, which is why literal plus
  // signs, dots, brackets and stars are escaped, as in "C\\+\\+".
  const char* message;  // what the error line must say
};

class ProgrammerError : public EngineTest, public testing::WithParamInterface<ErrorCase> {
 protected:
  // The registry is global and outlives each test, while this constructor runs for each case.
  // Without the lookup, the second case to run in one process would die here, as
  // TypeRegisteredTwice shows.
  ProgrammerError() {
    if (!TypeRegistry::global().find("Forgetful")) {
      TypeRegistry::global().add<Forgetful>("Forgetful", "Behaviour");
    }
  }
};

TEST_P(ProgrammerError, StopsWithAFix) {
  // In this style the child starts the test binary again and reruns this one test up to the death
  // statement, so the fixture and the registration above happen there too, rather than being
  // inherited from a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Forgetful& f = engine.createObject("o").addComponent<Forgetful>();
  // The action runs in the child alone. The test passes if that child dies with a failing exit and
  // its error output matches; an action that returns normally fails the test.
  EXPECT_DEATH(GetParam().act(engine, f), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgrammerError,
    testing::Values(
        ErrorCase{"UnregisteredType",
                  [](Engine& e, Forgetful&) { e.createObject("s").addComponent<Stray>(); },
                  "programmer error: the C\\+\\+ type hh::test::.*Stray is used as a component "
                  "but not registered\\. Give it a static bind.* and register it"},
        ErrorCase{"NameRegisteredTwice",
                  [](Engine&, Forgetful&) {
                    // The constructor has already taken the name "Forgetful", so a different type,
                    // Stray, is refused for its name.
                    TypeRegistry::global().add<Stray>("Forgetful", "Behaviour");
                  },
                  "the type name \"Forgetful\" is registered twice\\. Register it once"},
        ErrorCase{"TypeRegisteredTwice",
                  [](Engine&, Forgetful&) {
                    // The reverse of the case before: the name is new, but the C++ type already
                    // has an entry.
                    TypeRegistry::global().add<Forgetful>("Forgetful2", "Behaviour");
                  },
                  "the C\\+\\+ type hh::test::.*Forgetful is registered twice \\(again as "
                  "\"Forgetful2\"\\)\\. Register it once"},
        ErrorCase{
            "BaseNotRegistered",
            [](Engine&, Forgetful&) { TypeRegistry::global().add<Stray>("Stray", "NoSuchBase"); },
            "the base type \"NoSuchBase\" of \"Stray\" is not registered yet\\. Register "
            "bases before"},
        ErrorCase{"DelayedCallOfAnUnboundMember",
                  [](Engine&, Forgetful& f) { f.invoke(&Forgetful::forgotten, 1); },
                  "Forgetful: a delayed call names the member void \\(hh::test::.*Forgetful::\\*"
                  "\\)\\(\\), which is not bound.*Bind it in the type's bind\\(\\)"},
        ErrorCase{"CancelOfAnUnboundMember",
                  [](Engine&, Forgetful& f) { f.cancelInvoke(&Forgetful::forgotten); },
                  "which is not bound"},
        ErrorCase{"QueryOfAnUnboundMember",
                  [](Engine&, Forgetful& f) { (void)f.isInvoking(&Forgetful::forgotten); },
                  "which is not bound"},
        ErrorCase{"MissingReferenceOfAnUnboundField",
                  [](Engine&, Forgetful& f) { setActive(f, &Forgetful::unboundRef, false); },
                  "the type Forgetful binds no field at the member whose missing reference was "
                  "named; bind it with t.field"},
        ErrorCase{"SecondEngine",
                  [](Engine&, Forgetful&) { Engine second(makeMemoryPreferences()); },
                  "a second Engine was created while one exists.*Destroy the old engine"},
        ErrorCase{"SecondPhysicsWorld",
                  [](Engine& e, Forgetful&) {
                    // Both are locals of one scope, so the first is still alive when the second is
                    // constructed.
                    PhysicsWorld first(e);
                    PhysicsWorld second(e);
                  },
                  "the engine already has a physics system\\. Destroy the old PhysicsWorld"}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace hh::test
