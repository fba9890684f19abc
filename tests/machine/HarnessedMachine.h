#pragma once
// The machine scene loaded into a fresh engine and driven by the runner's harness, as
// `--scene machine` runs it, for tests that put balls in by hand.
#include <gtest/gtest.h>

#include <string>

#include "app/harness/MachineHarness.h"
#include "app/harness/MachineParts.h"
#include "app/runner/SimRunner.h"
#include "core/MainManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace machinetest {

inline const std::string kMachineScene = BALLPUSHER_SOURCE_DIR "/scenes/machine.json";

class HarnessedMachine : public ::testing::Test {
protected:
    static void SetUpTestSuite() { demo::SimRunner::RegisterAllComponents(); }

    void SetUp() override {
        const eng::SceneLoadResult load = eng::SceneLoader::LoadFile(engine.scene(), kMachineScene);
        ASSERT_TRUE(load.ok) << load.message();
        mm = demo::MachineParts::FindController(engine.scene());
        ASSERT_NE(mm, nullptr);
        harness = &engine.scene().CreateObject("MachineHarness").AddComponent<demo::MachineHarness>();
        ASSERT_TRUE(harness->Bind(*mm));
    }

    eng::Engine engine;
    game::MainManager* mm = nullptr;
    demo::MachineHarness* harness = nullptr;
};

}  // namespace machinetest
