// Scenes made of parts (fixtures/compose): a level list and level files included under an
// object, prefabs nested with parameters, paths that resolve where they were written, and
// the errors bad parts give, with the file and line of the part.

#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "ui/Button.h"

namespace hh::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;

class SceneComposition : public EngineTest {
 protected:
  // Set in the constructor, so it is in force before a test body loads anything. BadComposition
  // inherits it, which lets its inline scenes name the includes and prefabs of the compose folder.
  SceneComposition() { engine.scenes().setDataDir(HH_TEST_DATA_DIR "/compose"); }

  // Throws instead of returning null, so a wrong path fails the one test with the path in the
  // message, and callers can dereference the result unchecked.
  GameObject& at(const std::string& path) {
    GameObject* o = engine.findPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  // `nth` tells apart several probes on one object, counted from 0 in component order; the bells
  // below carry three.
  Probe& probe(const std::string& path, std::size_t nth = 0) {
    return *at(path).getComponents<Probe>().at(nth);
  }
};

TEST_F(SceneComposition, IncludedLevelsAreSplicedInOrderWhereTheSceneSays) {
  engine.scenes().loadNow(0);
  GameObject& levels = at("Levels");
  // Asserted rather than expected, since the next lines dereference child(0) and child(1), and
  // child() gives null for an index that is out of range.
  ASSERT_EQ(levels.childCount(), 2u);
  EXPECT_EQ(levels.child(0)->name(), "Level1");
  EXPECT_EQ(levels.child(1)->name(), "Level2");
  // Compares addresses, not names: both levels hold an object called Gate, so a name could not
  // show which of them was reached.
  EXPECT_EQ(probe("Levels/Level2").partner.get(), &at("Levels/Level2/Gate"))
      << "a path in an included file starts at the scene's roots";
  EXPECT_EQ(probe("Watcher").partner.get(), &at("Levels/Level2/Gate/Bell"))
      << "the scene reaches into an instance placed by an included file";
}

TEST_F(SceneComposition, ParametersPassDownThroughNestedPrefabs) {
  engine.scenes().loadNow(0);
  // Both levels place the same prefabs with different values, so a value leaking from one instance
  // to the other shows up. For level 2 the labels must be "gate2", "bell 2" and "face of 2".
  for (int level : {1, 2}) {
    std::string gate = "Levels/Level" + std::to_string(level) + "/Gate";
    SCOPED_TRACE(gate);
    EXPECT_EQ(probe(gate).label, "gate" + std::to_string(level));
    EXPECT_EQ(probe(gate).partner.get(), &at("HUD/Counter"))
        << "the level's path resolves in the level, not in the gate";
    EXPECT_EQ(probe(gate + "/Bell").label, "bell " + std::to_string(level));
    EXPECT_EQ(probe(gate + "/Bell").partner.get(), &at("HUD/Counter"))
        << "passed on from the level through the gate to the bell";
    // The bell's second and third probes cover two other origins of a path: one written in the
    // gate, and one that is a parameter's default in the bell.
    EXPECT_EQ(probe(gate + "/Bell", 1).partner.get(), &at(gate))
        << "the gate's \"\" is the gate, not the bell nor another level's gate";
    EXPECT_EQ(probe(gate + "/Bell", 2).partner.get(), &at(gate + "/Bell/Face"))
        << "a default resolves inside the prefab that declares it";
    EXPECT_EQ(probe(gate + "/Bell/Face").label, "face of " + std::to_string(level));
    EXPECT_EQ(probe(gate + "/Bell/Face").partner.get(), &at(gate + "/Bell"))
        << "a part included by a prefab is read as the prefab's own";
  }
  // The levels give different delays, and the field is a float. A parameter that is the whole
  // value must therefore arrive as a number; text in a number field is refused.
  EXPECT_FLOAT_EQ(probe("Levels/Level1/Gate").repeatDelay, 0.25f);
  EXPECT_FLOAT_EQ(probe("Levels/Level2/Gate").repeatDelay, 0.5f) << "\"$delay\" keeps its number";
  EXPECT_EQ(probe("Levels/Level2/Gate/Bell/Clapper").partner.get(), &at("HUD"))
      << "a child added by an override resolves in the file that added it";
  // Level 2's override adds the Clapper to its own instance; level 1's bell, placed from the same
  // prefab, must not gain one.
  EXPECT_EQ(engine.findPath("Levels/Level1/Gate/Bell/Clapper"), nullptr);

  // Clicks one bell and then reads both gates: the count of 1 against 0 shows that the binding
  // reached the gate of its own level. The click must come before the two checks, as both counts
  // start at 0.
  at("Levels/Level2/Gate/Bell").getComponent<Button>()->click();
  EXPECT_EQ(probe("Levels/Level2/Gate").pings, 1) << "a binding's target given as a parameter";
  EXPECT_EQ(probe("Levels/Level1/Gate").pings, 0);
}

TEST_F(SceneComposition, APrefabOnItsOwnUsesItsDefaults) {
  GameObject& gate = engine.scenes().instantiatePrefab("Gate");
  // Paths given to find() start at the gate itself, hence "Bell" and not "Gate/Bell". The three
  // probes stand in the same order as in the test above.
  auto probes = gate.find("Bell")->getComponents<Probe>();
  EXPECT_EQ(gate.getComponent<Probe>()->label, "gate0");
  // With no counter passed in, the first probe's reference stays null, and the prefab still loads
  // without an error. The other two keep their targets because their paths lie within the prefab.
  EXPECT_EQ(probes.at(0)->partner.get(), nullptr);
  EXPECT_EQ(probes.at(1)->partner.get(), &gate);
  EXPECT_EQ(probes.at(2)->partner.get(), gate.find("Bell/Face"));
}

struct BadPart {
  const char* name;
  const char* scene;                  // the scene text ("test.json"), in fixtures/compose
  // Each piece is searched for on its own, so the text between pieces stays open. The last case
  // uses this to skip whatever stands between "(given at " and "test.json:2)".
  std::vector<const char*> messages;  // each expected in the error
};

class BadComposition : public SceneComposition, public testing::WithParamInterface<BadPart> {};

TEST_P(BadComposition, IsRejectedNamingThePartAndItsLine) {
  const BadPart& c = GetParam();
  try {
    loadText(c.scene);
    // FAIL() returns from the test body, so the check for leftover roots runs just when a
    // DataError was caught; another type of exception fails the test as well.
    FAIL() << "loaded";
  } catch (const DataError& e) {
    for (const char* m : c.messages)
      EXPECT_THAT(e.what(), HasSubstr(m));
  }
  // Also covers objects that come before the bad part: in bad_path_given_to_a_prefab, HUD is a
  // valid object ahead of the failing Gate, and it must not remain either.
  EXPECT_TRUE(engine.roots().empty()) << "nothing half-built is left";
}

// The line breaks inside the scene texts are part of the cases. In error_in_included_file the
// include stands after one "\n", so the outer position is test.json:2, while the inner one,
// bad/typo.json:3, is the line in the included file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadComposition,
    testing::Values(
        BadPart{"error_in_included_file",
                "{\"objects\": [\n{\"include\": \"bad/typo.json\"}]}",
                {"test.json:2: include 'bad/typo.json': ", "bad/typo.json:3: 'Text' has no field"}},
        BadPart{"include_cycle",
                "{\"objects\": [{\"include\": \"bad/loopA.json\"}]}",
                {"bad/loopB.json:1: include 'bad/loopA.json': 'bad/loopA.json' includes or places "
                 "itself: bad/loopA.json -> bad/loopB.json -> bad/loopA.json"}},
        BadPart{"prefab_cycle",
                "{\"objects\": [{\"prefab\": \"Nest\"}]}",
                {"prefabs/Nest.json:2: prefab 'Nest': 'prefabs/Nest.json' includes or places"}},
        BadPart{"missing_include",
                "{\"objects\": [{\"include\": \"levels/9.json\"}]}",
                {"test.json:1: include 'levels/9.json': ", "levels/9.json: cannot be read"}},
        BadPart{"include_outside_data",
                "{\"objects\": [{\"include\": \"../engine/build.json\"}]}",
                {"is not a file of the data folder"}},
        BadPart{"include_with_other_keys",
                "{\"objects\": [{\"include\": \"levels/1.json\", \"name\": \"L\"}]}",
                {"an include has no other key"}},
        BadPart{"unknown_parameter",
                "{\"objects\": [\n{\"prefab\": \"Gate\", \"params\": {\"numbr\": 1}}]}",
                {"test.json:2: prefab 'Gate' has no parameter 'numbr'"}},
        BadPart{"undeclared_parameter_in_prefab",
                "{\"objects\": [{\"prefab\": \"Stray\"}]}",
                {"prefabs/Stray.json:3: '$unknown' uses the parameter 'unknown', which this "
                 "prefab does not declare (it has: known)"}},
        BadPart{"parameter_in_scene",
                "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Text\", "
                "\"text\": \"${who}\"}]}]}",
                {"test.json:1: '${who}' uses the parameter 'who', but only a prefab has"}},
        BadPart{"bad_path_given_to_a_prefab",
                "{\"objects\": [{\"name\": \"HUD\"},\n"
                " {\"prefab\": \"Gate\", \"params\": {\"counter\": \"HUD/Nope\"}}]}",
                {"prefabs/Gate.json:5: field 'partner' of 'Probe': no object at path 'HUD/Nope' "
                 "(given at ",
                 "test.json:2)"}}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace hh::test
