// Scene files: prefabs with overrides, references by path, and the errors bad files give.

#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "scene/MeshRenderer.h"
#include "ui/Button.h"
#include "ui/ButtonBinding.h"
#include "ui/Image.h"
#include "ui/Slider.h"

namespace hh::test {
namespace {

using testing::HasSubstr;

TEST_F(EngineTest, SceneFileBuildsPrefabsOverridesAndReferences) {
  engine.scenes().setDataDir(HH_TEST_DATA_DIR "/engine");
  engine.scenes().loadNow(0);
  EXPECT_EQ(engine.scenes().activeSceneName(), "First");
  GameObject* child = engine.findPath("Root/Child");
  ASSERT_NE(child, nullptr);
  // A path may lead to the object's own parent: it is looked up from the scene's roots, not from
  // the object that holds the reference.
  EXPECT_EQ(child->getComponent<Probe>()->partner.get(), engine.findPath("Root"));
  EXPECT_FALSE(engine.findPath("Root/Sleeper")->activeSelf());
  // "#1" addresses a child by its position instead of its name; here both ways must reach the same
  // object.
  EXPECT_EQ(engine.findPath("Root/#1"), engine.findPath("Root/Sleeper"));

  GameObject* crate = engine.findPath("Crate1");
  ASSERT_NE(crate, nullptr);
  // The extra parentheses keep the commas inside the braces from being read as further macro
  // arguments.
  EXPECT_EQ(crate->transform().position(), (Vec3{3, 0, 0}));
  EXPECT_EQ(crate->getComponent<Probe>()->partner.get(), crate->find("Lid"))
      << "prefab references resolve inside the instance";
  EXPECT_EQ(crate->find("Lid")->getComponent<MeshRenderer>()->color(), (Color{0, 0, 1, 1}));
}

// An override's list of components adds them to the object it reaches, after the object's
// own; their paths resolve where the instance is placed, as the override's other values do.
TEST_F(EngineTest, AnOverrideListAddsComponentsAfterTheObjectsOwn) {
  // "Yard" is a root of this scene and not a part of the crate, so the added probe's partner
  // resolves just if the path is read from where the instance is placed.
  auto roots = loadText(R"({"objects": [{"name": "Yard"}, {"prefab": "Crate", "name": "C",
      "overrides": [{"path": "Lid", "components": [
        {"type": "Probe", "label": "added", "partner": "Yard"}]}]}]})");
  // The instance's name "C" replaces the prefab's own in paths.
  GameObject* lid = engine.findPath("C/Lid");
  ASSERT_NE(lid, nullptr);
  // Asserted because the lines below index components 0 and 1 directly.
  ASSERT_EQ(lid->components().size(), 2u);  // the prefab's renderer, then the probe
  EXPECT_NE(dynamic_cast<MeshRenderer*>(lid->components()[0].get()), nullptr);
  auto* probe = dynamic_cast<Probe*>(lid->components()[1].get());
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->label, "added");
  EXPECT_EQ(probe->partner.get(), roots[0]);
}

TEST_F(EngineTest, FieldsApplyInRegistrationOrderWhateverTheFileOrder) {
  // The value stands before both limits in the text, though clamping it depends on them. With the
  // limits applied first, 40 lies within 10..100 and is read back unchanged.
  auto roots = loadText(R"({"objects": [{"name": "S", "components": [
      {"type": "Slider", "value": 40, "maxValue": 100, "minValue": 10}]}]})");
  EXPECT_FLOAT_EQ(roots[0]->getComponent<Slider>()->value(), 40);
}

struct BadScene {
  const char* name;
  // Loaded through loadText, whose errors call the text "test.json"; the "\n" marks in it decide
  // the line an error must name.
  const char* text;
  const char* message;  // expected in the error, with its line
};

class MalformedScene : public EngineTest, public testing::WithParamInterface<BadScene> {};

TEST_P(MalformedScene, IsRejectedWithFileLineAndReason) {
  const BadScene& c = GetParam();
  try {
    loadText(c.text);
    // Reached when the load raised nothing. It ends the test there, so the checks below apply to a
    // refused scene.
    FAIL() << "loaded a malformed scene";
  } catch (const DataError& e) {
    EXPECT_THAT(e.what(), HasSubstr(c.message));
  }
  EXPECT_TRUE(engine.roots().empty() || engine.roots().size() == 1) << "nothing half-built leaks";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScene,
    testing::Values(
        BadScene{"syntax", "{\n \"objects\": [\n  {\"name\": \"A\",}\n ]\n}",
                 "test.json:3:16: expected a quoted key"},
        BadScene{"unclosed", "{\"objects\": [", "test.json:1:14: unexpected end of file"},
        BadScene{"not_a_scene", "[1, 2]", "test.json:1: a scene file is"},
        BadScene{"unknown_type",
                 "{\"objects\": [\n{\"name\": \"A\", \"components\": [\n{\"type\": \"Nope\"}]}]}",
                 "test.json:3: unknown component type 'Nope'"},
        BadScene{"unknown_field",
                 "{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"Text\",\n"
                 " \"txet\": \"hi\"}]}]}",
                 "test.json:2: 'Text' has no field 'txet'"},
        BadScene{"wrong_shape",
                 "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Slider\", "
                 "\"value\": \"full\"}]}]}",
                 "field 'value' of 'Slider': expected a number"},
        // 4294967298 once wrapped to 2, a valid axis; 1e18 to whatever the conversion gave.
        BadScene{"int_beyond_32_bits",
                 "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": "
                 "\"CapsuleCollider\", \"direction\": 4294967298}]}]}",
                 "expected an integer from -2147483648 to 2147483647, got 4294967298"},
        BadScene{"int_as_huge_float",
                 "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": "
                 "\"CapsuleCollider\", \"direction\": 1e18}]}]}",
                 "expected an integer from -2147483648 to 2147483647"},
        BadScene{"float_beyond_float",
                 "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Slider\", "
                 "\"maxValue\": 1e39}]}]}",
                 "expected a number within a float's range, got 1e+39"},
        BadScene{"dangling_path",
                 "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", "
                 "\"partner\": \"A/Missing\"}]}]}",
                 "no object at path 'A/Missing'"},
        BadScene{"missing_prefab", "{\"objects\": [{\"prefab\": \"Ghost\"}]}", "prefab 'Ghost'"},
        BadScene{"unsafe_prefab_name", "{\"objects\": [{\"prefab\": \"../../etc/passwd\"}]}",
                 "not a valid prefabs name"},
        BadScene{"duplicate_key", "{\"objects\": [{\"name\": \"A\", \"name\": \"B\"}]}",
                 "key \"name\" appears twice"},
        BadScene{"no_name", "{\"objects\": [{\"tag\": \"x\"}]}", "an object needs a 'name'"},
        BadScene{"bad_binding",
                 "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Button\", "
                 "\"onClick\": [{\"target\": \"A\", \"call\": \"Probe.Ping\"}]}]}]}",
                 "object 'A' has no Probe"},
        BadScene{"bad_override",
                 "{\"objects\": [{\"prefab\": \"Crate\", \"overrides\": [{\"path\": \"Nope\"}]}]}",
                 "the prefab has no object at 'Nope'"},
        BadScene{"bad_added_component",
                 "{\"objects\": [{\"prefab\": \"Crate\", \"overrides\": [{\"path\": \"Lid\",\n"
                 "\"components\": [{\"type\": \"Nope\"}]}]}]}",
                 "test.json:2: unknown component type 'Nope'"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A surrogate pair joins into one character: d83d and dc04 give 0x10000 + 0x3d * 0x400 + 0x04 =
// 0x1f404, which is f0 9f 90 84 in UTF-8. Half a pair on its own has no valid encoding and becomes
// U+FFFD, the bytes ef bf bd.
TEST_F(EngineTest, EscapedTextBecomesValidUtf8) {
  auto roots = loadText(R"({"objects": [
      {"name": "Pair \ud83d\udc04"}, {"name": "Lone \ud83d!"}, {"name": "Low \udc04"},
      {"name": "Two highs \ud83d\ud83d\udc04"}]})");
  ASSERT_EQ(roots.size(), 4u);
  EXPECT_EQ(roots[0]->name(), "Pair \xf0\x9f\x90\x84");
  // The character after the lone half must survive: the reader may not swallow the "!" while
  // looking for a second half.
  EXPECT_EQ(roots[1]->name(), "Lone \xef\xbf\xbd!");
  EXPECT_EQ(roots[2]->name(), "Low \xef\xbf\xbd");
  // The first high half is replaced by itself, and the second must still pair with the low half
  // after it.
  EXPECT_EQ(roots[3]->name(), "Two highs \xef\xbf\xbd\xf0\x9f\x90\x84");
}

TEST_F(EngineTest, CommentsAreAllowedInDataFiles) {
  // Covers a line comment before the scene's opening brace, a block comment ahead of a key and a
  // line comment after a value.
  auto roots = loadText(R"(// a scene
    { /* the objects */ "objects": [ {"name": "A"} // one
    ] })");
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->name(), "A");
}

struct ClampCase {
  // One number goes to both widgets, whose ranges differ: 15 is cut to a fill of 1 but is a valid
  // slider value, while 0.25 is a valid fill but is raised to 10 on the slider.
  float written;
  float fill;    // image fill amount read back
  float slider;  // slider of range 10..20 read back
};

class WidgetClamping : public EngineTest, public testing::WithParamInterface<ClampCase> {};

TEST_P(WidgetClamping, FillAndSliderValuesStayInRange) {
  GameObject& o = engine.createObject("w");
  auto& image = o.addComponent<Image>();
  auto& slider = o.addComponent<Slider>();
  // The range is set before the value, so the value is clamped against 10..20.
  slider.setMinValue(10);
  slider.setMaxValue(20);
  image.setFillAmount(GetParam().written);
  slider.setValue(GetParam().written);
  EXPECT_FLOAT_EQ(image.fillAmount(), GetParam().fill);
  EXPECT_FLOAT_EQ(slider.value(), GetParam().slider);
}

// NaN needs a case of its own because its comparisons with both limits are false, so a clamp built
// on "below" and "above" tests could let it through. It must read back as the lower end, 0 and 10.
INSTANTIATE_TEST_SUITE_P(Values, WidgetClamping,
                         testing::Values(ClampCase{-1, 0, 10}, ClampCase{0.25f, 0.25f, 10},
                                         ClampCase{15, 1, 15}, ClampCase{99, 1, 20},
                                         ClampCase{std::nanf(""), 0, 10}));

TEST_F(EngineTest, MissingReferencesReadAsMissingAndLogTheOperation) {
  GameObject& o = engine.createObject("o");
  GameObject& kid = engine.createObject("kid", &o);
  // Both references are taken while the child is alive, one to the object and one to its
  // component, so that each can be seen to go null when the object is destroyed.
  ObjectRef ref(&kid);
  Ref<Slider> slider(&kid.addComponent<Slider>());
  engine.destroy(kid);
  frames(1);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(slider.get(), nullptr);
  // Empties the log, so that the count of 1 below covers the line from with() and nothing logged
  // earlier.
  Log::drain();
  bool ran = false;
  // On a missing target, with() skips the callback and logs the operation's name, which tells a
  // reader of the log what did not happen.
  slider.with("set loading bar", [&](Slider&) { ran = true; });
  EXPECT_FALSE(ran);
  auto lines = Log::drain();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0].text, HasSubstr("set loading bar"));
  EXPECT_EQ(o.child(0), nullptr);
  // The cast gives the largest possible index, which would wrap to 0 in a bounds check that adds
  // one. Like the other lookups of absent objects here, it must yield null.
  EXPECT_EQ(o.child(static_cast<std::size_t>(-1)), nullptr);
  EXPECT_EQ(o.find("#7"), nullptr);
  EXPECT_EQ(engine.findPath("o/kid"), nullptr);
  EXPECT_FALSE(ObjectRef());
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

TEST_F(EngineTest, ABindingWithoutTargetCallsTheFirstOfItsTypeAtTapTime) {
  // The binding has a call but no target, and no Probe exists yet; the scene must still load, as
  // the target is looked up at the click.
  auto roots = loadText(R"({"objects": [{"name": "Button", "components": [{"type": "Button",
      "onClick": [{"call": "Probe.Ping"}]}]}]})");
  Button* button = roots[0]->getComponent<Button>();
  // Throws away whatever loading logged, so the next count belongs to the click.
  Log::drain();
  // The click itself counts as taken even though its call finds nobody to receive it.
  EXPECT_TRUE(button->click());
  EXPECT_EQ(Log::drain().size(), 1u) << "nothing of the type yet: one missing-reference line";

  // Created after the scene was loaded, so the second click can find its probe just by searching
  // anew. The count of 1 also shows that the first, unanswered click was not saved up and
  // delivered later.
  GameObject& kept = engine.createObject("Manager");
  engine.keepAcrossLoads(kept);
  Probe& probe = addProbe(kept, "kept");
  button->click();
  EXPECT_EQ(probe.pings, 1) << "a kept object is found";
}

}  // namespace
}  // namespace hh::test
