// The controller as a scene file names it: its fields, the main play panel found
// under the canvas and the controls bound to its handlers by name.
#include <gtest/gtest.h>

#include "CoreTestScene.h"
#include "app/GameRegistry.h"
#include "core/CoreComponents.h"
#include "engine/components/Button.h"
#include "engine/scene/SceneLoader.h"

namespace {

using coretest::CoreScene;
using coretest::GS;

// A value that begins with @ refers to another object by its path from the root, or to a template,
// as @Ball does. PanelMenu starts inactive so that the click on MenuButton has a visible effect.
// MainManager has no field for PanelBallPusher, which it must find by itself.
constexpr const char* kScene = R"({
  "layers": ["HitPanel"],
  "objects": [
    {"name": "UserDataManager", "components": [{"type": "UserDataManager"}]},
    {"name": "SoundManager", "components": [
      {"type": "SoundManager"}, {"type": "AudioSource"}, {"type": "AudioSource"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}], "children": [
      {"name": "PanelBallPusher", "components": [
         {"type": "RectTransform"},
         {"type": "PanelBallPusher", "m_TextBallPool": "@Canvas/PanelBallPusher/BallPool"}],
       "children": [{"name": "BallPool", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "PanelMenu", "active": false, "components": [{"type": "RectTransform"}]},
      {"name": "MenuButton", "components": [
         {"type": "RectTransform"}, {"type": "Button"}, {"type": "ControllerButton", "handler": "OnClickMenu"}]},
      {"name": "WinJP", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "MainManager", "components": [
      {"type": "MainManager",
       "m_objUserDataManager": "@UserDataManager",
       "m_objSoundManager": "@SoundManager",
       "m_objPanelMenu": "@Canvas/PanelMenu",
       "m_TMPWinJP": "@Canvas/WinJP",
       "m_pBallPrefab": ["@Ball"]}]}
  ],
  "templates": [
    {"name": "Ball", "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.1}, {"type": "Ball"}]}
  ]
})";

TEST(SceneFileTest, ControllerStartsFromASceneFileAndItsControlsAnswer) {
    // Declared before the engine and so destroyed after it: the data folder is there for as long
    // as the engine runs.
    CoreScene::ScratchDataDir data;
    // The scene names its components by type, so the types must be registered before the text is
    // loaded.
    game::RegisterComponents();
    game::RegisterCoreComponents();
    eng::Engine engine;
    const eng::SceneLoadResult load = eng::SceneLoader::LoadText(engine.scene(), kScene, "core-test-scene");
    ASSERT_TRUE(load.ok) << load.message();
    // The controller needs a few frames to get through its start-up and reach normal play.
    for (int i = 0; i < 5; ++i) engine.StepFrame();

    auto* mm = load.Root("MainManager")->GetComponent<game::MainManager>();
    ASSERT_NE(mm, nullptr);
    EXPECT_EQ(mm->m_nGameState, GS::Nomal);
    // All 1200 balls are made from the single Ball template.
    EXPECT_EQ(mm->m_ListBallObj.size(), 1200u);
    ASSERT_NE(mm->m_PanelBallPusher, nullptr) << "found under the canvas by its name";
    EXPECT_EQ(mm->m_TMPWinJP->text, "500.0");
    const eng::GameObject* pool = engine.scene().Find("Canvas/PanelBallPusher/BallPool");
    ASSERT_NE(pool, nullptr);
    // The scene gives this Text no content. The panel writes the starting pool of 1000 into it, in
    // full-width digits with leading zeros, through its m_TextBallPool reference.
    EXPECT_EQ(CoreScene::Part<eng::Text>(pool).text, "０００００００１０００");

    // The handler comes from the scene text alone, with nothing bound in code.
    auto& button = CoreScene::Part<eng::Button>(engine.scene().Find("Canvas/MenuButton"));
    ASSERT_TRUE(button.Click());
    EXPECT_TRUE(mm->m_objPanelMenu->activeSelf());
}

}  // namespace
