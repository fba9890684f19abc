/*
 * Feeds scene texts to the loader and checks the objects, references and assets that come out, or
 * the wording of the errors. Test components with a field of each kind show how values are read,
 * and a watcher component shows what was already set when an object awoke. A loaded scene is also
 * written out and read back, templates are instantiated, and scenes are loaded by name through the
 * engine. Component types and enum names must be registered before a load, which the fixture does
 * for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/scene/SceneEnums.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneWriter.h"
#include "tests/scene/SceneTestComponents.h"

namespace scenetest {

// Called from SetUp of the fixtures here and in SceneIncludeTest.cpp, so it runs again for each
// test in the same process. The enum table is registered separately for the single field mode and
// the list modes, as names are looked up by component type and field.
void RegisterTestComponents() {
    eng::ComponentRegistry::Register<AllKinds>();
    eng::ComponentRegistry::Register<Watcher>();
    const eng::EnumNameTable speeds{{{"Off", 0}, {"Slow", 1}, {"Fast", 2}}};
    eng::SceneEnums::Register(eng::TypeInfo::Of<AllKinds>(), "mode", speeds);
    eng::SceneEnums::Register(eng::TypeInfo::Of<AllKinds>(), "modes", speeds);
}

namespace {

using eng::GameObject;
using nlohmann::json;

// Each test gets a new engine with an empty scene; the helper Load adds to that scene, so several
// loads within one test share it.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        // The counter is static and would otherwise carry over wake-ups from earlier tests.
        Watcher::awakeCount = 0;
    }
    // The text is parsed from memory; the file name is merely the label that error messages must
    // repeat.
    eng::SceneLoadResult Load(const std::string& text, const char* file = "test.json") {
        return eng::SceneLoader::LoadText(engine.scene(), text, file);
    }
    // Stands before the engine so that it outlives it. One test also searches it to see that load
    // errors are logged.
    eng::LogCapture log;  // keeps expected errors off the console
    eng::Engine engine;
};

// ---- errors -----------------------------------------------------------------

struct BadFieldCase {
    const char* what;
    const char* component;  // the component entry placed on Machine/Pusher
    // Texts that must all occur in the one error: the field in quotes and a hint at what was wrong
    // or expected.
    std::vector<std::string> mentions;
};

// Puts one faulty component on Machine/Pusher at a time and asks for a single error that names
// file, object path and field, without follow-on errors from the same fault.
TEST_F(SceneLoaderTest, ErrorsNameFileObjectPathAndField) {
    const BadFieldCase cases[] = {
        {"unknown component", R"({"type": "NoSuchPart"})", {"NoSuchPart", "'type'"}},
        {"unknown field", R"({"type": "TestAllKinds", "speeed": 1})", {"'speeed'", "unknown field", "speed"}},
        {"wrong type", R"({"type": "TestAllKinds", "speed": "fast"})", {"'speed'", "expected a number"}},
        {"int out of range", R"({"type": "TestAllKinds", "count": 3000000000})", {"'count'", "int32"}},
        {"fraction for an int", R"({"type": "TestAllKinds", "count": 1.5})", {"'count'", "whole number"}},
        {"short vector", R"({"type": "TestAllKinds", "point": [1, 2]})", {"'point'", "[x, y, z]"}},
        {"broken reference", R"({"type": "TestAllKinds", "target": "@Machine/Nowhere"})", {"'target'", "Nowhere"}},
        {"reference without @", R"({"type": "TestAllKinds", "target": "Machine"})", {"'target'", "@Path"}},
        {"component missing on target", R"({"type": "TestAllKinds", "peer": "@Machine"})", {"'peer'", "no TestAllKinds"}},
        {"unknown asset", R"({"type": "TestAllKinds", "material": "Chrome"})", {"'material'", "Chrome"}},
        {"unknown enum name", R"({"type": "TestAllKinds", "mode": "Warp"})", {"'mode'", "Warp", "Slow"}},
        {"bad list item", R"({"type": "TestAllKinds", "speeds": [1, "x"]})", {"'speeds' item 1"}},
    };
    for (const BadFieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = engine.scene().objectCount();
        // The faulty entry follows a valid TestWatcher on the same object. If the loader built and
        // woke things before finding the fault, the wake count or the object count would show it.
        // The closing text ends three pairs of list and object: components, children and objects.
        const std::string text = std::string(R"({"objects": [{"name": "Machine", "children": [
            {"name": "Pusher", "components": [{"type": "TestWatcher", "value": 2}, )") +
                                 c.component + "]}]}]}";
        const eng::SceneLoadResult r = Load(text, "machine.json");
        ASSERT_FALSE(r.ok);
        ASSERT_EQ(r.errors.size(), 1u) << r.message();
        EXPECT_NE(r.errors[0].find("machine.json"), std::string::npos) << r.errors[0];
        EXPECT_NE(r.errors[0].find("'Machine/Pusher'"), std::string::npos) << r.errors[0];
        for (const std::string& m : c.mentions) EXPECT_NE(r.errors[0].find(m), std::string::npos) << r.errors[0];
        // A failed file leaves nothing behind and wakes nothing.
        EXPECT_EQ(engine.scene().objectCount(), before);
        EXPECT_EQ(Watcher::awakeCount, 0);
        // The error must reach the log with the same wording as in the result.
        EXPECT_TRUE(log.Contains(r.errors[0]));
    }
}

TEST_F(SceneLoaderTest, DocumentLevelErrors) {
    // Far deeper than the limit, so that a reader which recursed once per bracket without a limit
    // would risk running out of stack. The expected column follows from the text: 12 characters
    // precede the first bracket, and the outer brace is level 1, so level 129 is the 128th
    // bracket, at column 12 + 128 = 140.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Faults outside component fields, each with the text its message must contain. Two kinds of
    // large number are kept apart: 1e400 does not fit a double and fails as the text is parsed,
    // whereas 1e308 does fit and is refused later by the range check of the field, which can name
    // object and field.
    struct Case {
        std::string text;
        const char* mention;
    } cases[] = {
        {R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})", "number overflow"},
        {R"({"objects": [], "description": -1e999})", "number overflow"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestAllKinds", "big": 1e400}]}]})", "number overflow"},
        {R"({"objects": )" + deep + "}", "nested deeper than 128 levels at line 1, column 140"},
        {R"({"objects": [{"name": "A", "scale": 1e308}]})", "'A', field 'scale'"},
        {R"({"objects": [{"name": "A", "scale": 2e4}]})", "'A', field 'scale': 20000.0 is outside ±1e4"},
        {R"({"objects": [{"name": "A", "scale": [1, -1e5, 1]}]})", "'A', field 'scale'"},
        {R"({"objects": [{"name": "A", "position": [1e6, 0, 0]}]})", "'A', field 'position'"},
        {R"({"objects": [{"name": "A", "rotation": [0, 0, -3e7]}]})", "'A', field 'rotation'"},
        {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", "line 2"},
        {R"({"objetcs": []})", "unknown section 'objetcs'"},
        {R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})", "'A': unknown field 'positon'"},
        {R"({"objects": [{"name": "A", "layer": "NoSuchLayer"}]})", "'A', field 'layer'"},
        {R"({"objects": [{"name": "A/B"}]})", "contain no '/'"},
        {R"({"physics": {"ignoreLayerCollisions": [["Default", "Nope"]]}})", "unknown layer"},
        {R"({"assets": {"meshes": {"Wheel": {"generator": "holedDisc", "holeRadius": 0.9}}}})", "mesh 'Wheel'"},
        {R"({"assets": {"meshes": {"Wheel": {"generator": "torus"}}}})", "unknown generator 'torus'"},
        {R"({"assets": {"physicMaterials": {"Ice": {"frictionCombine": "Lowest"}}}})", "'Ice', field 'frictionCombine'"},
        {R"({"assets": {"materials": {"Red": {"colour": [1, 0, 0]}}}})", "'Red', field 'colour'"},
    };
    for (const Case& c : cases) {
        // Cut to 200 characters because the deeply nested case is over 200,000 characters long.
        SCOPED_TRACE(c.text.substr(0, 200));
        const eng::SceneLoadResult r = Load(c.text, "doc.json");
        ASSERT_FALSE(r.ok);
        EXPECT_NE(r.message().find("doc.json"), std::string::npos) << r.message();
        EXPECT_NE(r.message().find(c.mention), std::string::npos) << r.message();
    }
}

TEST_F(SceneLoaderTest, BracketsInStringsAndCommentsDoNotNest) {
    // More than the 128 levels allowed, so counting brackets in any of the three places below
    // would fail the load.
    const std::string brackets(300, '[');
    // The string begins with an escaped quote: a scan that took it for the end of the string would
    // count the brackets after it. The scale of 1e4 and positions of plus and minus 1e5 sit on
    // values that must still be accepted, against 2e4 and 1e6 refused above.
    const eng::SceneLoadResult r = Load("// " + brackets + "\n/* " + brackets + " */ {\"description\": \"\\\"" + brackets +
                                        "\", \"objects\": [{\"name\": \"A\", \"scale\": 1e4, \"position\": [-1e5, 0, 1e5]}]}");
    EXPECT_TRUE(r.ok) << r.message();
}

// The three errors are the unknown component Nope on A, the number given for flag on B, and the
// reference to Gone on B. Loading has to go on past the first problem, and still check references
// when other fields have failed.
TEST_F(SceneLoaderTest, EveryProblemOfAFileIsListed) {
    const eng::SceneLoadResult r = Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Nope"}]},
        {"name": "B", "components": [{"type": "TestAllKinds", "flag": 1, "target": "@Gone"}]}]})");
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.errors.size(), 3u) << r.message();
}

TEST_F(SceneLoaderTest, MissingFileIsAnError) {
    const eng::SceneLoadResult r = eng::SceneLoader::LoadFile(engine.scene(), "/nonexistent/scene.json");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message().find("/nonexistent/scene.json"), std::string::npos);
}

// ---- building order -----------------------------------------------------------

TEST_F(SceneLoaderTest, FieldsAndForwardReferencesAreSetBeforeAwake) {
    // First refers to Later/Deep, which stands further down in the text, so references can be
    // resolved only once the objects exist, and objects may wake only after that.
    const eng::SceneLoadResult r = Load(R"({"objects": [
        {"name": "First", "components": [{"type": "TestWatcher", "value": 7.5, "partner": "@Later/Deep"}]},
        {"name": "Later", "children": [{"name": "Deep"}]},
        {"name": "Sleeping", "active": false, "components": [{"type": "TestWatcher", "value": 1}]}]})");
    ASSERT_TRUE(r.ok) << r.message();
    auto* w = r.Root("First")->GetComponent<Watcher>();
    EXPECT_EQ(w->valueAtAwake, 7.5f);
    EXPECT_TRUE(w->partnerAtAwake);
    EXPECT_EQ(w->partner, &r.Root("Later")->transform().GetChild(0)->gameObject());
    EXPECT_EQ(Watcher::awakeCount, 1) << "an inactive object does not wake";
    EXPECT_FALSE(r.Root("Sleeping")->activeSelf());
    // Find does not return an inactive object, so the test reaches Sleeping through the load
    // result instead.
    EXPECT_EQ(engine.scene().Find("Sleeping"), nullptr);
    // Activation is what wakes the component, and the value read from the file must still be in
    // place by then.
    r.Root("Sleeping")->SetActive(true);
    EXPECT_EQ(r.Root("Sleeping")->GetComponent<Watcher>()->valueAtAwake, 1.0f);
}

TEST_F(SceneLoaderTest, HeaderFieldsAndTransform) {
    // The layers section introduces HitPanel before the object uses it, and a single number for
    // scale applies to all three axes.
    const eng::SceneLoadResult r = Load(R"({
        "layers": ["HitPanel"],
        "objects": [{"name": "Panel", "tag": "BallSource", "layer": "HitPanel",
                     "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
                     "children": [{"name": "Off", "active": false, "position": [1, 0, 0]}]}]})");
    ASSERT_TRUE(r.ok) << r.message();
    GameObject& panel = *r.Root("Panel");
    EXPECT_EQ(panel.tag(), "BallSource");
    EXPECT_EQ(panel.layer(), eng::Layers::NameToLayer("HitPanel"));
    // A layer named by a scene must get a number from 8 upwards.
    EXPECT_GE(panel.layer(), 8);
    GameObject& off = panel.transform().GetChild(0)->gameObject();
    EXPECT_FALSE(off.activeSelf());
    EXPECT_TRUE(panel.activeInHierarchy());
    // Local (1,0,0), scaled by 2 and turned 90° about y: world x=1+0, z=3-2.
    const eng::Vec3 world = off.transform().position();
    EXPECT_NEAR(world.x, 1.0f, 1e-5f);
    EXPECT_NEAR(world.y, 2.0f, 1e-5f);
    EXPECT_NEAR(world.z, 1.0f, 1e-5f);
}

// ---- values of every kind -------------------------------------------------------

constexpr const char* kAllKindsScene = R"({
  // comments are allowed: scene files are tuned by hand
  "assets": {
    "textures": {"Logo": "Image/Logo"},
    "sprites": {"Digit": {"texture": "Logo", "rect": [0, 0, 32, 48]}},
    "audioClips": {"Bell": {"path": "Sound/Bell", "lengthSeconds": 1.5}},
    "physicMaterials": {"Ice": {"dynamicFriction": 0.01, "bounciness": 0.3, "rollingFriction": 0.004,
                                 "frictionCombine": "Minimum"}},
    "materials": {"Red": {"color": "#FF000080", "mainTexture": "Logo", "emission": true, "floats": {"_Rotation": 45}},
                  "Blue": {"color": [0, 0, 1]}},
    "meshes": {"Wheel": {"generator": "holedDisc", "holeCount": 3}, "Cube": {"generator": "box"}}
  },
  "objects": [{
    "name": "Holder",
    "children": [{"name": "Child"}],
    "components": [{
      "type": "TestAllKinds",
      "flag": true, "count": -42, "total": 9007199254740993, "speed": 0.1, "precise": 0.1,
      "label": "ジャックポット", "offset": [1.5, -2], "point": [1, 2, 3], "quad": [4, 3, 2, 1],
      "tint": [0.5, 0.25, 1], "area": [10, 20, 30, 40], "mode": "Fast",
      "target": "@Holder/Child", "anchor": "@./Child", "peer": "@Holder:TestAllKinds",
      "material": "Red", "surface": "Ice", "texture": "Image/Other", "sprite": "Digit",
      "mesh": "Wheel", "clip": "Bell",
      "counts": [1, 2, 3], "totals": [-5], "speeds": [0.5, 0.25], "precises": [1e-9],
      "labels": ["a", ""], "offsets": [[0, 1]], "points": [[1, 1, 1], [2, 2, 2]], "quads": [[0, 0, 0, 1]],
      "tints": ["#00FF00"], "areas": [[0, 0, 1, 1]], "modes": [2, "Slow"],
      "targets": ["@Holder", null, "@Holder/Child"], "anchors": ["@./Child", "@."], "peers": ["@.:TestAllKinds"],
      "materials": ["Red", "Blue"], "surfaces": ["Ice"], "textures": ["Logo"], "sprites": ["Digit"],
      "meshes": ["Cube", "Wheel"], "clips": ["Bell", "Sound/Other"]
    }]
  }]
})";

// Loads one object that sets each kind of field, first singly and then as lists, and compares the
// results exactly wherever the value can be represented.
TEST_F(SceneLoaderTest, ReadsEveryFieldKind) {
    const eng::SceneLoadResult r = Load(kAllKindsScene);
    ASSERT_TRUE(r.ok) << r.message();
    GameObject& holder = *r.Root("Holder");
    GameObject& child = holder.transform().GetChild(0)->gameObject();
    const AllKinds& a = *holder.GetComponent<AllKinds>();
    EXPECT_TRUE(a.flag);
    EXPECT_EQ(a.count, -42);
    // This is 2^53 + 1, which a double cannot hold; reading it by way of one would give
    // 9007199254740992.
    EXPECT_EQ(a.total, 9007199254740993LL);
    EXPECT_EQ(a.speed, 0.1f);
    EXPECT_EQ(a.precise, 0.1);
    EXPECT_EQ(a.label, "ジャックポット");
    EXPECT_EQ(a.offset, eng::Vec2(1.5f, -2.0f));
    EXPECT_EQ(a.point, eng::Vec3(1, 2, 3));
    EXPECT_EQ(a.quad, eng::Vec4(4, 3, 2, 1));
    // The file gives three components, so alpha must default to 1.
    EXPECT_EQ(a.tint, (eng::Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(a.area, (eng::Rect{10, 20, 30, 40}));
    EXPECT_EQ(a.mode, Speed::Fast);
    EXPECT_EQ(a.target, &child);
    EXPECT_EQ(a.anchor, &child.transform());
    EXPECT_EQ(a.peer, &a);
    ASSERT_TRUE(a.material);
    EXPECT_EQ(a.material->name, "Red");
    // The last two digits of #FF000080 are the alpha: hexadecimal 80 is 128, and 128 / 255 is
    // about 0.502.
    EXPECT_NEAR(a.material->color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(a.material->emission);
    EXPECT_EQ(a.material->GetFloat("_Rotation"), 45.0f);
    ASSERT_TRUE(a.material->mainTexture);
    // The material says Logo, a key in the textures table, while the asset carries the path behind
    // that key as its name.
    EXPECT_EQ(a.material->mainTexture->name, "Image/Logo");
    EXPECT_EQ(a.surface->frictionCombine, eng::CombineMode::Minimum);
    EXPECT_EQ(a.surface->dynamicFriction, 0.01f);
    EXPECT_EQ(a.surface->rollingFriction, 0.004f);
    EXPECT_EQ(a.surface->staticFriction, 0.6f) << "unset fields keep their defaults";
    // Image/Other is not in the textures table, so the text itself serves as the path. The same
    // holds for Sound/Other in the list of clips.
    EXPECT_EQ(a.texture->name, "Image/Other");
    EXPECT_EQ(a.sprite->texture, a.material->mainTexture) << "one texture asset, shared";
    EXPECT_EQ(a.sprite->rect, (eng::Rect{0, 0, 32, 48}));
    EXPECT_EQ(a.mesh->name, "Wheel");
    EXPECT_FALSE(a.mesh->convexPieces.empty());
    EXPECT_EQ(a.clip->lengthSeconds, 1.5f);

    EXPECT_EQ(a.counts, (std::vector<int32_t>{1, 2, 3}));
    // The list mixes the number 2 and the name Slow; both forms go through the registered table,
    // where 2 is Fast.
    EXPECT_EQ(a.modes, (std::vector<Speed>{Speed::Fast, Speed::Slow}));
    // A null in the list keeps its place as an empty entry, so the positions of the others do not
    // shift.
    EXPECT_EQ(a.targets, (std::vector<GameObject*>{&holder, nullptr, &child}));
    // Paths starting with a dot count from the object that holds the component: @./Child is its
    // child and @. is Holder itself.
    EXPECT_EQ(a.anchors, (std::vector<eng::Transform*>{&child.transform(), &holder.transform()}));
    // The cast is there for the type of the list alone; the pointer is compared and nothing is
    // changed through it.
    EXPECT_EQ(a.peers, (std::vector<AllKinds*>{const_cast<AllKinds*>(&a)}));
    ASSERT_EQ(a.materials.size(), 2u);
    EXPECT_EQ(a.materials[0], a.material) << "a name means one shared asset";
    EXPECT_EQ(a.clips[1]->name, "Sound/Other");
}

// From Mid, @.. is its parent Top, and @../Mid climbs to Top and comes back down to Mid itself.
TEST_F(SceneLoaderTest, RelativeParentReferenceClimbsOneLevel) {
    const eng::SceneLoadResult r = Load(R"({"objects": [{"name": "Top", "children": [
        {"name": "Mid", "components": [{"type": "TestAllKinds", "target": "@..", "anchors": ["@../Mid"]}]}]}]})");
    ASSERT_TRUE(r.ok) << r.message();
    GameObject& mid = r.Root("Top")->transform().GetChild(0)->gameObject();
    const AllKinds& a = *mid.GetComponent<AllKinds>();
    EXPECT_EQ(a.target, r.Root("Top"));
    EXPECT_EQ(a.anchors, (std::vector<eng::Transform*>{&mid.transform()}));
}

// Loads, writes, loads the written form and writes again. The two written forms are compared, as
// the objects of two engines have different addresses and cannot be compared directly.
TEST_F(SceneLoaderTest, WrittenSceneReadsBackTheSame) {
    const eng::SceneLoadResult first = Load(kAllKindsScene);
    ASSERT_TRUE(first.ok) << first.message();
    json written = eng::SceneWriter::Write(first.roots, first.templates);
    // The last argument makes the parser skip comments, which the scene text contains; a strict
    // parse would throw.
    json document = json::parse(kAllKindsScene, nullptr, true, true);
    // The assets section is copied from the source so that the written scene can resolve its asset
    // names. The comparison below therefore covers objects and templates, not the writing of
    // assets.
    written["assets"] = document["assets"];

    // A second engine gives the written scene an empty place to load into; in the first one a
    // second Holder would stand beside the original and make @Holder ambiguous.
    eng::Engine other;
    const eng::SceneLoadResult second = eng::SceneLoader::LoadJson(other.scene(), written, "written.json");
    ASSERT_TRUE(second.ok) << second.message();
    json rewritten = eng::SceneWriter::Write(second.roots, second.templates);
    rewritten["assets"] = document["assets"];
    EXPECT_EQ(rewritten, written);
    // Spot checks that the text says what the loader read.
    const json& fields = written["objects"][0]["components"][0];
    EXPECT_EQ(fields["speed"], 0.1) << "floats are written in their shortest form";
    EXPECT_EQ(fields["mode"], "Fast");
    EXPECT_EQ(fields["peer"], "@Holder:TestAllKinds");
    EXPECT_EQ(fields["targets"], json::parse(R"(["@Holder", null, "@Holder/Child"])"));
}

// ---- templates --------------------------------------------------------------------

TEST_F(SceneLoaderTest, TemplateReferencesPointIntoTheirCopy) {
    // The template refers to its own child in two ways, by a relative path and by a path from the
    // template's name, and to Spawner outside it. The live Spawner in turn points at the template,
    // which is listed after it.
    const eng::SceneLoadResult r = Load(R"({
      "objects": [{"name": "Spawner", "components": [{"type": "TestAllKinds", "target": "@Ball"}]}],
      "templates": [{"name": "Ball", "tag": "Ball",
                     "components": [{"type": "TestAllKinds", "target": "@./Shell", "peer": "@Ball/Shell:TestAllKinds",
                                     "anchor": "@Spawner"},
                                    {"type": "TestWatcher", "value": 3}],
                     "children": [{"name": "Shell", "components": [{"type": "TestAllKinds", "count": 5}]}]}]})");
    ASSERT_TRUE(r.ok) << r.message();
    GameObject* ball = r.Template("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->isTemplate());
    EXPECT_EQ(engine.scene().Find("Ball"), nullptr) << "templates stay out of the live scene";
    EXPECT_EQ(Watcher::awakeCount, 0);
    // A reference from a live object to a template yields the template itself, ready to be
    // instantiated, not a copy.
    EXPECT_EQ(r.Root("Spawner")->GetComponent<AllKinds>()->target, ball);

    GameObject& copy = engine.scene().Instantiate(*ball, eng::Vec3(0, 1, 0), eng::kQuatIdentity);
    // The load left the count at 0, so this one wake-up comes from the copy.
    EXPECT_EQ(Watcher::awakeCount, 1);
    EXPECT_EQ(copy.GetComponent<Watcher>()->valueAtAwake, 3.0f);
    GameObject& shell = copy.transform().GetChild(0)->gameObject();
    const AllKinds& a = *copy.GetComponent<AllKinds>();
    // Must be the copy's own child. If Instantiate kept the template's pointer, each copy would
    // act on the template's Shell instead of its own.
    EXPECT_EQ(a.target, &shell);
    EXPECT_EQ(a.peer, shell.GetComponent<AllKinds>());
    EXPECT_EQ(a.peer->count, 5);
    EXPECT_EQ(a.anchor, &r.Root("Spawner")->transform()) << "references out of the template stay";
}

// Taking either Wall would let the order of the file decide what the reference means, so a path
// with two matches must fail.
TEST_F(SceneLoaderTest, AmbiguousPathIsAnError) {
    const eng::SceneLoadResult r = Load(R"({"objects": [
        {"name": "Wall"}, {"name": "Wall"},
        {"name": "Holder", "components": [{"type": "TestAllKinds", "target": "@Wall"}]}]})");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.message().find("ambiguous"), std::string::npos) << r.message();
}

// ---- through the engine -------------------------------------------------------------

TEST_F(SceneLoaderTest, EngineLoadsScenesByNameFromTheSceneRoot) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ballpusher-scene-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "First.json") << R"({"objects": [{"name": "One"}]})";
    std::ofstream(dir / "Second.json") << R"({"objects": [{"name": "Two"}]})";
    // The scene root is shared by the whole process, so it is saved here and put back at the end.
    // The checks in between are EXPECT rather than ASSERT, so a failed one does not skip that step
    // or the removal of the folder.
    const std::string previousRoot = eng::Application::sceneRoot();
    eng::Application::SetSceneRoot(dir.string());
    // Connects the engine's LoadScene to this loader, so it must come before the first load by
    // name. First then means First.json in the scene root.
    eng::SceneLoader::Install(engine);

    engine.LoadScene("First");
    EXPECT_NE(engine.scene().Find("One"), nullptr);
    engine.LoadScene("Second");
    EXPECT_EQ(engine.scene().Find("One"), nullptr) << "the previous scene is cleared";
    EXPECT_NE(engine.scene().Find("Two"), nullptr);
    EXPECT_TRUE(eng::SceneLoader::LastInstalledLoad().ok);
    engine.LoadScene("Missing");
    // LoadScene's outcome is read from LastInstalledLoad, which each load replaces: true after
    // Second, false after the name without a file.
    EXPECT_FALSE(eng::SceneLoader::LastInstalledLoad().ok);

    eng::Application::SetSceneRoot(previousRoot);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace scenetest
