/*
 * Records the callbacks the engine makes on a component and compares their exact order over
 * frames, deactivation and destruction. Recorder appends its label and the callback's name to the
 * vector behind g_calls. The fixture points that at its own vector in SetUp and clears it in
 * TearDown, so callbacks made while the engine member is destroyed are not recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace {

using eng::Component;
using eng::GameObject;

std::vector<std::string>* g_calls = nullptr;

class Recorder : public eng::ComponentOf<Recorder> {
public:
    static constexpr const char* kTypeName = "Recorder";
    static void Describe(eng::Fields<Recorder>& f) { f("label", &Recorder::label)("target", &Recorder::target); }
    std::string label = "r";
    GameObject* target = nullptr;
    void Log(const char* what) {
        if (g_calls) g_calls->push_back(label + "." + what);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
    eng::Engine engine;
};

TEST_F(LifecycleTest, OrderOfCallsOverFramesAndActivation) {
    GameObject& a = engine.scene().CreateObject("A");
    a.AddComponent<Recorder>().label = "a";  // Awake/OnEnable fire at once with label "r"
    calls.clear();
    engine.StepFrame();
    // Start waits for the first frame and runs before that frame's updates.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update"}));

    calls.clear();
    a.SetActive(false);
    engine.StepFrame();
    a.SetActive(true);
    engine.StepFrame();
    // The inactive frame adds no entries, and reactivation does not run Start again.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.FixedUpdate", "a.Update"}));

    calls.clear();
    engine.scene().Destroy(a);
    EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
    engine.StepFrame();
    // A destroyed object still gets its updates in the current frame, then is disabled before
    // OnDestroy.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.OnDisable", "a.OnDestroy"}));
}

}  // namespace
