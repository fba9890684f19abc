/*
 * Exercises an engine's scene through its public calls: lookup by name, path and tag, copying of
 * templates, destruction, scene loading, and the placement of transforms under parents. The scene
 * tests share a fixture that builds a fresh engine for each test, while the transform tests create
 * their own. Linker supplies the references whose remapping the copy test follows. Destruction
 * needs one StepFrame to take effect; the other results are read straight after the call that
 * causes them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace {

using eng::GameObject;

// Holds one reference of each shape a copy has to handle: object, component, transform and list,
// plus a plain number that must come through unchanged.
class Linker : public eng::ComponentOf<Linker> {
public:
    static constexpr const char* kTypeName = "Linker";
    static void Describe(eng::Fields<Linker>& f) {
        f("inside", &Linker::inside)("outside", &Linker::outside)("peer", &Linker::peer)("list", &Linker::list)(
            "tf", &Linker::tf)("value", &Linker::value);
    }
    GameObject* inside = nullptr;
    GameObject* outside = nullptr;
    Linker* peer = nullptr;
    std::vector<GameObject*> list;
    eng::Transform* tf = nullptr;
    int32_t value = 0;
};

class SceneGraphTest : public ::testing::Test {
protected:
    eng::Engine engine;
    // Bound from engine, so engine must stay declared above it: members are initialised in
    // declaration order.
    eng::Scene& scene = engine.scene();
};

TEST_F(SceneGraphTest, FindByNameSkipsInactiveButPathReachesInactiveChildren) {
    GameObject& canvas = scene.CreateObject("Canvas");
    GameObject& panel = scene.CreateObject("PanelBallPusher", &canvas);
    GameObject& deep = scene.CreateObject("Text", &panel);
    panel.SetActive(false);
    // Made after the Text under the inactive panel, so the lookup by name has to pass over an
    // earlier object of the same name.
    GameObject& other = scene.CreateObject("Text");

    EXPECT_EQ(scene.Find("PanelBallPusher"), nullptr) << "by name only active objects";
    EXPECT_EQ(scene.Find("Canvas/PanelBallPusher"), &panel);
    EXPECT_EQ(scene.Find("Canvas/PanelBallPusher/Text"), &deep);
    EXPECT_EQ(scene.Find("Text"), &other) << "first active match";
    EXPECT_EQ(scene.Find("Canvas/Missing"), nullptr);

    // The panel was already inactive and still found by path, so the null result below comes from
    // the root alone.
    canvas.SetActive(false);
    EXPECT_EQ(scene.Find("Canvas/PanelBallPusher"), nullptr) << "the root must be active";
}

TEST_F(SceneGraphTest, FindByTagHonoursActivityAndKeepsCreationOrder) {
    GameObject& a = scene.CreateObject("A");
    GameObject& b = scene.CreateObject("B");
    GameObject& c = scene.CreateObject("C", &b);
    for (GameObject* o : {&a, &b, &c}) o->SetTag("Kuruun");
    b.SetActive(false);  // hides c too
    // Comparing whole vectors checks the order as well as the members.
    EXPECT_EQ(scene.FindGameObjectsWithTag("Kuruun"), (std::vector<GameObject*>{&a}));
    EXPECT_EQ(scene.FindGameObjectsWithTag("Kuruun", true), (std::vector<GameObject*>{&a, &b, &c}));
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_TRUE(c.activeSelf());
    // Switching b back on is enough to show c again, because c kept its own active flag
    // throughout.
    b.SetActive(true);
    EXPECT_TRUE(c.activeInHierarchy());
    EXPECT_EQ(scene.FindWithTag("Kuruun"), &a);
}

TEST_F(SceneGraphTest, TemplatesAreInvisibleAndCopiesRemapInternalReferences) {
    GameObject& world = scene.CreateObject("World");
    GameObject& tmpl = scene.CreateTemplate("Device");
    GameObject& arm = scene.CreateTemplate("Arm", &tmpl);
    tmpl.SetTag("Dev");
    arm.transform().SetLocalPosition({1, 2, 3});
    auto& root = tmpl.AddComponent<Linker>();
    auto& armLinker = arm.AddComponent<Linker>();
    root.inside = &arm;
    root.outside = &world;
    root.peer = &armLinker;
    // The null entry is there to show that a copied list keeps its length and its gaps.
    root.list = {&arm, &world, nullptr};
    root.tf = &arm.transform();
    root.value = 42;
    // Closes a cycle between root and arm, so neither component can be copied completely before
    // the other one exists.
    armLinker.peer = &root;

    EXPECT_EQ(scene.Find("Device"), nullptr);
    // Even a search that includes inactive objects leaves templates out: they are hidden, not
    // merely switched off.
    EXPECT_TRUE(scene.FindGameObjectsWithTag("Dev", true).empty());

    GameObject& copy = scene.Instantiate(tmpl, {5, 0, 0}, eng::kQuatIdentity);
    EXPECT_EQ(copy.name(), "Device(Clone)");
    ASSERT_EQ(copy.transform().childCount(), 1u);
    GameObject& armCopy = copy.transform().GetChild(0)->gameObject();
    auto* c = copy.GetComponent<Linker>();
    auto* ac = armCopy.GetComponent<Linker>();
    // Both pointers are dereferenced below, so the test has to stop here if either component was
    // not copied.
    ASSERT_TRUE(c && ac);
    EXPECT_EQ(c->inside, &armCopy);
    EXPECT_EQ(c->outside, &world) << "references leaving the template stay";
    EXPECT_EQ(c->peer, ac);
    EXPECT_EQ(ac->peer, c);
    EXPECT_EQ(c->list, (std::vector<GameObject*>{&armCopy, &world, nullptr}));
    EXPECT_EQ(c->tf, &armCopy.transform());
    EXPECT_EQ(c->value, 42);
    // The copy's root stands at (5, 0, 0) unrotated and the arm keeps its local (1, 2, 3), which
    // gives (6, 2, 3).
    EXPECT_EQ(armCopy.transform().position(), (eng::Vec3{6, 2, 3}));
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(scene.FindGameObjectsWithTag("Dev"), (std::vector<GameObject*>{&copy}));
    EXPECT_EQ(root.inside, &arm) << "the template is untouched";
}

TEST_F(SceneGraphTest, DestroyTakesEffectAtEndOfFrameWithChildren) {
    GameObject& a = scene.CreateObject("A");
    scene.CreateObject("B", &a);
    // Counts A and B while both exist; destroying A has to take its child along, hence the drop of
    // two.
    const size_t before = scene.objectCount();
    scene.Destroy(a);
    // The object is still found after Destroy, so code later in the same frame can go on using it.
    EXPECT_EQ(scene.Find("A"), &a);
    engine.StepFrame();
    EXPECT_EQ(scene.Find("A"), nullptr);
    EXPECT_EQ(scene.Find("B"), nullptr);
    EXPECT_EQ(scene.objectCount(), before - 2);
}

TEST_F(SceneGraphTest, SceneLoadKeepsPersistentObjects) {
    GameObject& keeper = scene.CreateObject("Keeper");
    scene.CreateObject("Child", &keeper);
    scene.DontDestroyOnLoad(keeper);
    scene.CreateObject("Level");
    std::vector<std::string> loaded;
    engine.SetSceneLoader([&](eng::Scene& s, const std::string& name) {
        loaded.push_back(name);
        s.CreateObject("FromLogin");
        return true;
    });
    // No StepFrame follows: the loader has run and the old level is gone by the time this call
    // returns.
    engine.LoadScene("Loginsignin");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Loginsignin"}));
    EXPECT_NE(scene.Find("Keeper"), nullptr);
    EXPECT_NE(scene.Find("Keeper/Child"), nullptr);
    EXPECT_EQ(scene.Find("Level"), nullptr);
    EXPECT_NE(scene.Find("FromLogin"), nullptr);
    EXPECT_EQ(engine.activeSceneName(), "Loginsignin");
}

TEST(TransformTest, EulerAnglesComposeZThenXThenYAndReadBackWrapped) {
    eng::Engine engine;
    GameObject& o = engine.scene().CreateObject("O");
    // 90° about z then 90° about x: x axis goes to y under z, then y goes to z under x.
    o.transform().SetLocalEulerAngles({90, 0, 90});
    // The opposite order would leave the x axis alone under x and then turn it to y, giving (0, 1,
    // 0), so this vector tells the two orders apart.
    const eng::Vec3 v = o.transform().rotation() * eng::Vec3(1, 0, 0);
    EXPECT_NEAR(v.x, 0, 1e-5);
    EXPECT_NEAR(v.y, 0, 1e-5);
    EXPECT_NEAR(v.z, 1, 1e-5);

    struct Case {
        eng::Vec3 in, out;
    };
    // Angles read back within one turn: -10 + 360 = 350, 370 - 360 = 10, -90 + 360 = 270. The last
    // case turns all three axes at once and must return as given.
    for (const Case& c : {Case{{-10, 0, 0}, {350, 0, 0}}, Case{{0, 370, 0}, {0, 10, 0}},
                          Case{{0, -90, 0}, {0, 270, 0}}, Case{{30, 45, 60}, {30, 45, 60}}}) {
        o.transform().SetLocalEulerAngles(c.in);
        const eng::Vec3 e = o.transform().localEulerAngles();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], c.out[i], 1e-3) << "axis " << i << " of case " << c.in[i];
    }
}

TEST(TransformTest, WorldAndLocalPlacementThroughParents) {
    eng::Engine engine;
    GameObject& parent = engine.scene().CreateObject("P");
    GameObject& child = engine.scene().CreateObject("C", &parent);
    parent.transform().SetLocalPosition({1, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns 90° about y to
    // (2, 0, 0) and moves by the parent's (1, 0, 0) to (3, 0, 0).
    const eng::Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    child.transform().SetPosition({1, 5, 0});
    const eng::Vec3 local = child.transform().localPosition();
    // The parent stands at y = 0 with scale 2, so world height 5 is local 2.5.
    EXPECT_NEAR(local.y, 2.5f, 1e-5);
    // Re-parenting keeps the world pose by default.
    child.transform().SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().y, 5, 1e-5);
    EXPECT_EQ(child.parent(), nullptr);
}

}  // namespace
