// One kept object across scene loads.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "services/Singleton.h"

namespace {

using game::Singleton;

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The kept instance is static and outlives each test's engine, so it is forgotten both
        // before and after a test.
        Singleton::ForgetInstanceForTesting();
        // Each load creates one object with the component and one without, named after the scene:
        // "one" gives oneKeeper and onePlain.
        engine.SetSceneLoader([](eng::Scene& scene, const std::string& name) {
            scene.CreateObject(name + "Keeper").AddComponent<Singleton>();
            scene.CreateObject(name + "Plain");
            return true;
        });
    }
    void TearDown() override { Singleton::ForgetInstanceForTesting(); }
    eng::GameObject* Find(const std::string& name) { return engine.scene().Find(name); }
    eng::Engine engine;
};

TEST_F(SingletonTest, SecondObjectInTheSameSceneRemovesItself) {
    eng::GameObject& first = engine.scene().CreateObject("First");
    first.AddComponent<Singleton>();
    eng::GameObject& second = engine.scene().CreateObject("Second");
    second.AddComponent<Singleton>();
    // Removal is checked after a frame, and by name, because the reference `second` may no longer
    // be valid by then.
    engine.StepFrame();
    EXPECT_EQ(Find("First"), &first);
    EXPECT_EQ(Find("Second"), nullptr);
    EXPECT_TRUE(Singleton::existsInstance);
}

TEST_F(SingletonTest, KeptObjectSurvivesSceneLoadsAndTheNewcomersGo) {
    engine.LoadScene("one");
    eng::GameObject* kept = Find("oneKeeper");
    ASSERT_NE(kept, nullptr);
    engine.StepFrame();

    engine.LoadScene("two");
    engine.StepFrame();
    // Comparing addresses shows that the very same object survived, not a new one under the old
    // name.
    EXPECT_EQ(Find("oneKeeper"), kept);
    EXPECT_EQ(Find("twoKeeper"), nullptr);
    EXPECT_NE(Find("twoPlain"), nullptr);
    EXPECT_EQ(Find("onePlain"), nullptr) << "only the kept object stays";
}

TEST_F(SingletonTest, ObjectThatWakesLaterIsTheOneThatGoes) {
    eng::GameObject& dormant = engine.scene().CreateObject("Dormant");
    // Inactive before the component is added, so it does not wake and claims nothing. Awake then
    // takes the place although it was created later: waking order decides, not creation order.
    dormant.SetActive(false);
    dormant.AddComponent<Singleton>();
    eng::GameObject& awake = engine.scene().CreateObject("Awake");
    awake.AddComponent<Singleton>();
    dormant.SetActive(true);
    engine.StepFrame();
    EXPECT_EQ(Find("Awake"), &awake);
    EXPECT_EQ(Find("Dormant"), nullptr);
}

}  // namespace
