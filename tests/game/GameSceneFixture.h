#pragma once
// The game scene loaded from scenes/game.json into a fresh engine with a private
// data directory and a fixed clock, its log captured from the first line on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/runner/SimRunner.h"
#include "core/ControllerButton.h"
#include "core/MainManager.h"
#include "data/UserDataManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/components/Button.h"
#include "engine/scene/RunSettings.h"
#include "engine/scene/SceneLoader.h"
#include "services/AdMob.h"
#include "tests/support/ScratchDir.h"

namespace gametest {

using game::MainManager;
using GS = MainManager::GAME_STATE;

inline const std::string kGameScene = BALLPUSHER_SOURCE_DIR "/scenes/game.json";

using testsupport::ScratchDir;

class GameScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() { demo::SimRunner::RegisterAllComponents(); }

    void SetUp() override {
        eng::Application::SetPersistentDataPath(data.path.string());
        eng::RunSettings::Reset();
    }
    void TearDown() override {
        engine.reset();
        game::AdMob::Shutdown();
        eng::RunSettings::Reset();
        eng::Application::SetPersistentDataPath({});
    }

    // Loads the scene; the controller starts at the first frame.
    void Load() {
        engine = std::make_unique<eng::Engine>();
        engine->screen() = screen;
        load = eng::SceneLoader::LoadFile(engine->scene(), kGameScene);
        ASSERT_TRUE(load.ok) << load.message();
        mm = engine->scene().FindObjectOfType<MainManager>(/*includeInactive=*/true);
        ASSERT_NE(mm, nullptr);
        ud = engine->scene().FindObjectOfType<game::UserDataManager>(true);
        ASSERT_NE(ud, nullptr);
        ud->SetClock([this] { return now; });
    }
    void Start() {
        Load();
        ASSERT_TRUE(RunUntil([&] { return mm->m_nGameState == GS::Nomal; }, 120)) << "the game reaches normal play";
    }

    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            engine->StepFrame();
        }
        return done();
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0); ++i) engine->StepFrame();
    }

    // Clicks the shown control of the scene bound to `handler`, then lets a frame
    // pass (a panel it opens binds its own controls when it first starts); false
    // when no such control is shown.
    bool Press(const std::string& handler) {
        const bool pressed = Click(handler);
        engine->StepFrame();
        return pressed;
    }
    bool Click(const std::string& handler) {
        for (eng::GameObject* root : engine->scene().roots()) {
            std::vector<game::ControllerButton*> controls;
            root->GetComponentsInChildren(controls);
            for (game::ControllerButton* c : controls)
                if (c->handler == handler && c->gameObject().activeInHierarchy())
                    if (auto* button = c->GetComponent<eng::Button>(); button && button->Click()) return true;
        }
        return false;
    }

    eng::GameObject* Find(const std::string& path) const { return engine->scene().Find(path); }

    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (const eng::LogEntry& e : log.entries())
            if (e.level != eng::LogLevel::Log) out.push_back(e.text);
        return out;
    }

    ScratchDir data;
    eng::ScreenInfo screen{720, 1280, 320.0f, {0, 0, 720, 1280}};  // the screen the scene starts on
    eng::LogCapture log;
    std::unique_ptr<eng::Engine> engine;
    eng::SceneLoadResult load;
    MainManager* mm = nullptr;
    game::UserDataManager* ud = nullptr;
    std::chrono::local_seconds now =
        std::chrono::local_days{std::chrono::year{2024} / std::chrono::May / 5} + std::chrono::hours{12};
};

}  // namespace gametest
