/*
 * Proves that a hundred rounds of per-step and per-frame work in the stage's components make no
 * heap allocation. The test builds a small scene by hand, runs one engine frame so that one-time
 * work is over, then starts a camera move, a music fade, lamp modes and label displays. Only after
 * that does it switch on the shared allocation counter and call the update methods directly. The
 * checks afterwards read the components' state as well as the counter, so a run in which nothing
 * moved cannot pass for one that allocated nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/components/CanvasGroup.h"
#include "engine/components/Image.h"
#include "engine/components/MeshRenderer.h"
#include "overlays/PanelJPLabel.h"
#include "overlays/PanelWinLabel.h"
#include "overlays/UIAnimationManager.h"
#include "presentation/LightControler.h"
#include "presentation/MainCamera.h"
#include "presentation/SoundManager.h"

#include "tests/support/AllocationCounter.h"

using testsupport::g_allocations;
using testsupport::g_counting;

namespace {

TEST(StepAllocationTest, StagePerStepAndPerFrameWorkAllocatesNothing) {
    game::LightControler::ListLightInfo.clear();
    eng::Engine engine;
    eng::Scene& scene = engine.scene();

    eng::GameObject& camObject = scene.CreateObject("Main Camera");
    camObject.AddComponent<eng::Camera>();
    auto& cam = camObject.AddComponent<game::MainCamera>();
    cam.JPCPos = {3.0f, 2.0f, 1.0f};
    cam.JPCRotation = {-10.0f, 20.0f, 0.0f};

    eng::GameObject& soundObject = scene.CreateObject("SoundManager");
    soundObject.AddComponent<eng::AudioSource>();
    soundObject.AddComponent<eng::AudioSource>();
    auto& sound = soundObject.AddComponent<game::SoundManager>();
    sound.m_BGM.push_back(std::make_shared<eng::AudioClip>());

    auto& lights = scene.CreateObject("Cabinet").AddComponent<game::LightControler>();
    for (auto& slot : lights.m_objLight) {
        slot = &scene.CreateObject("Lamp");
        slot->AddComponent<eng::MeshRenderer>().SetSharedMaterial(std::make_shared<eng::Material>());
    }

    eng::GameObject& panel = scene.CreateObject("PanelWinLabel");
    panel.AddComponent<eng::CanvasGroup>();
    auto& winLabel = panel.AddComponent<game::PanelWinLabel>();
    winLabel.m_objPanelJPWin2 = &scene.CreateObject("Win2", &panel);
    for (int k = 0; k < 2; ++k) winLabel.m_imgJPWIN_2.push_back(&scene.CreateObject("d", winLabel.m_objPanelJPWin2).AddComponent<eng::Image>());
    auto& jpLabel = scene.CreateObject("PanelJPLabel").AddComponent<game::PanelJPLabel>();
    jpLabel.m_objJPLogoPanel.push_back(&scene.CreateObject("Logo"));
    auto& anim = scene.CreateObject("UIAnimationManager").AddComponent<game::UIAnimationManager>();
    anim.m_pObj = &scene.CreateObject("Odds");
    {
        eng::LogCapture quiet;
        winLabel.initTex();
        engine.StepFrame();  // starts; lamp materials become the lamps' own
        lights.Update();
    }

    cam.SetTargetPos(game::MainCamera::TargetPosState::jpc);
    sound.playBGM(0, true);
    sound.setFadeIn(2.0f);
    lights.setMode(1, game::LightControler::LightMode::Red);
    lights.setMode(7, game::LightControler::LightMode::BetWait);
    winLabel.ShowWin(42, 10.0f);
    jpLabel.ShowWin(0, 0, 10.0f);
    anim.StartAni(0);
    anim.SetScoreUpEffect(0.5f);  // no controller bound: the countdown alone

    // Whatever allocates while the effects are being set in motion has run by now. The count is
    // zeroed before counting starts, so the setup does not show in the result.
    g_allocations = 0;
    g_counting = true;
    // Showing and hiding objects is the engine's business and may allocate; the
    // window holds none of that: glide, fades, lamp writes, label holds, countdowns.
    for (int i = 0; i < 100; ++i) {
        // The updates are called one by one instead of through StepFrame, which would put the
        // engine's own work inside the window.
        cam.MyUpdate();
        sound.FixedUpdate();
        lights.Update();
        winLabel.Update();
        jpLabel.Update();
        anim.MyUpdate();
    }
    // Counting stops before the first check, because the checks may allocate themselves.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0u);
    EXPECT_LT(winLabel.lifeTime, 10.0f) << "the label reached its hold";
    EXPECT_FALSE(anim.m_nEffStarted) << "the score-up fired";
    EXPECT_GT(sound.m_AudioSource[1]->volume(), 0.5f);
    // The list is static and outlives this test's engine, so it is emptied here as well as at the
    // start.
    game::LightControler::ListLightInfo.clear();
}

}  // namespace
