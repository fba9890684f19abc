/*
 * One test loads a whole stage from scene text and checks that the parts work together: cameras,
 * sound, cabinet lamps and the win label. The path runs from registering component types by name,
 * through the loader that creates objects and resolves the "@" references, to a first engine step
 * that starts the behaviours. After that the test calls into each part as the game would and
 * compares the outcome with values written in the scene text. The helpers turn a missing object or
 * component into an exception, so a broken reference ends the test instead of being dereferenced.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/components/CanvasGroup.h"
#include "engine/components/EngineComponents.h"
#include "engine/components/Image.h"
#include "engine/components/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "overlays/PanelJPLabel.h"
#include "overlays/PanelWinLabel.h"
#include "overlays/UIAnimationManager.h"
#include "presentation/LightControler.h"
#include "presentation/MainCamera.h"
#include "presentation/PresentationComponents.h"
#include "presentation/SoundManager.h"

namespace {

// The stage as a scene file sets it up: behaviours and fields by their names.
constexpr const char* kStageScene = R"({
  "assets": {
    "audioClips": {"Get": "Sound/SE/get", "Nomal": "Sound/BGM/nomal", "JPC": "Sound/BGM/jpc"},
    "materials": {"Lamp": {"emission": true, "emissionColor": [1, 1, 0, 1]}}
  },
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 9, -9], "rotation": [30, 0, 0],
     "components": [
       {"type": "Camera", "fieldOfView": 50},
       {"type": "MainCamera", "camera": "@Main Camera", "speed": 3,
        "NomalPos": [0, 6, -7], "NomalRotation": [40, 0, 0], "JPCPos": [1, 2, 3], "JPCRotation": [-10, 0, 0],
        "SJPCPos": [1, 2, 3], "SJPCRotation": [0, 0, 0], "EXJPCPos": [0, 1, 0], "EXJPCRotation": [0, 0, 0],
        "JPPayPos": [0, 8, 0], "JPPayRotation": [60, 0, 0]}]},
    {"name": "Board Camera", "components": [{"type": "Camera"}, {"type": "Camera3DAspectFix", "camera": "@Board Camera"},
                                           {"type": "CameraAdjuster3D", "BaseAspectWidth": 45, "BaseAspectHeight": 74}]},
    {"name": "SoundManager", "components": [
       {"type": "AudioSource", "playOnAwake": false},
       {"type": "AudioSource", "playOnAwake": false},
       {"type": "SoundManager", "m_SE": ["Get"], "m_BGM": ["Nomal", "JPC"], "MasVolBGM": 0.6}]},
    {"name": "Cabinet", "components": [{"type": "LightControler",
       "m_objLight": ["@Cabinet/L", "@Cabinet/U", "@Cabinet/R", "@Cabinet/Frame", "@Cabinet/btnL", "@Cabinet/btnM",
                      "@Cabinet/btnR", "@Cabinet/btnBet", "@Cabinet/panel"]}],
     "children": [
       {"name": "L", "components": [{"type": "MeshRenderer", "sharedMaterials": ["Lamp"]}]},
       {"name": "U", "components": [{"type": "MeshRenderer", "sharedMaterials": ["Lamp"]}]},
       {"name": "R", "components": [{"type": "MeshRenderer", "sharedMaterials": ["Lamp"]}]},
       {"name": "Frame", "components": [{"type": "MeshRenderer", "sharedMaterials": ["Lamp"]}]},
       {"name": "btnL", "components": [{"type": "MeshRenderer", "sharedMaterials": ["Lamp"]}]},
       {"name": "btnM", "components": [{"type": "MeshRenderer", "sharedMaterials": ["Lamp"]}]},
       {"name": "btnR", "components": [{"type": "MeshRenderer", "sharedMaterials": ["Lamp"]}]},
       {"name": "btnBet", "components": [{"type": "MeshRenderer", "sharedMaterials": ["Lamp"]}]},
       {"name": "panel", "components": [{"type": "MeshRenderer", "sharedMaterials": ["Lamp"]}]}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "PanelWinLabel", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
         {"type": "PanelWinLabel", "m_objPanelJPWinLabel": "@Canvas/PanelWinLabel/Caption",
          "m_objPanelJPBlockLabel": "@Canvas/PanelWinLabel/Block",
          "m_objPanelJPWin2": "@Canvas/PanelWinLabel/Win2", "m_objPanelJPWin3": "@Canvas/PanelWinLabel/Win3",
          "m_objPanelJPWin4": "@Canvas/PanelWinLabel/Win4", "m_objPanelJPWin5": "@Canvas/PanelWinLabel/Win5",
          "m_imgJPWIN_2": ["@Canvas/PanelWinLabel/Win2/d0", "@Canvas/PanelWinLabel/Win2/d1"],
          "m_imgJPWIN_3": [], "m_imgJPWIN_4": [], "m_imgJPWIN_5": []}],
       "children": [
         {"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
         {"name": "Block", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
         {"name": "Win2", "children": [
            {"name": "d0", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "d1", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
         {"name": "Win3"}, {"name": "Win4"}, {"name": "Win5"}]},
      {"name": "PanelJPLabel", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
         {"type": "PanelJPLabel", "m_objJPLogoPanel": ["@Canvas/PanelJPLabel/JP0", "@Canvas/PanelJPLabel/JP1"]}],
       "children": [{"name": "JP0"}, {"name": "JP1"}]},
      {"name": "Odds", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "UIAnimationManager", "components": [{"type": "UIAnimationManager", "m_pObj": "@Canvas/Odds"}]},
    {"name": "Effects", "components": [
       {"type": "TextModelManager"}, {"type": "SpriteNumManager"}, {"type": "TouchEffect"},
       {"type": "ImageControl", "spd": 10, "startRate": 0.5, "targetRate": 1},
       {"type": "ImageFadeIO", "lifeTime": 1, "fadeInSpd": 2, "fadeOutSpd": 2}]}
  ]
})";

// Accepts null so that a failed lookup by name or path can be passed straight in. A null object
// and an absent component end alike, in an exception that googletest by default reports as a
// failure of the running test.
template <class T>
T& Get(const eng::GameObject* o) {
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error("missing component");
    return *c;
}

// The path is relative to the given object. Null comes back for a null parent as well as for a
// path that leads nowhere, which Get then turns into its exception.
const eng::GameObject* Child(const eng::GameObject* o, const char* path) {
    const eng::Transform* t = o ? o->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// Prepares what the loader and the cameras depend on before any scene text is read.
class StageSceneTest : public ::testing::Test {
protected:
    eng::Engine engine;
    StageSceneTest() {
        // Both sets of types must be registered before the load, because the scene text refers to
        // components by type name alone: "Camera" and "MeshRenderer" as much as "MainCamera" and
        // "LightControler".
        eng::RegisterEngineComponents();
        game::RegisterPresentationComponents();
        // The lamp list is static, so entries left by another test would spoil the count of nine
        // below.
        game::LightControler::ListLightInfo.clear();
        // A tall portrait screen: 1080 / 2340 is about 0.46, narrower than the 45 / 74, about
        // 0.61, that the scene gives as the board camera's base. That difference is what makes the
        // camera fitting below visible.
        engine.screen().width = 1080;
        engine.screen().height = 2340;
    }
    ~StageSceneTest() override { game::LightControler::ListLightInfo.clear(); }
};

TEST_F(StageSceneTest, SceneFileBuildsAWorkingStage) {
    eng::LogCapture quiet;  // the clips and digit sheet are not packaged here
    const eng::SceneLoadResult r = eng::SceneLoader::LoadText(engine.scene(), kStageScene, "stage.json");
    // Stops here with the loader's message, since the steps that follow need the loaded objects.
    ASSERT_TRUE(r.ok) << r.message();
    engine.StepFrame();

    // Fitted on creation, then gliding towards the normal viewpoint.
    auto* cam = &Get<game::MainCamera>(r.Root("Main Camera"));
    // The scene text gives this field as "@Main Camera", an object name, so a non-null value shows
    // that the loader resolved it to the Camera component on that object.
    ASSERT_NE(cam->camera, nullptr);
    // The file says 50, so a larger value shows that the view was widened for the narrow screen.
    EXPECT_GT(cam->camera->fieldOfView, 50.0f);
    EXPECT_EQ(cam->s, game::MainCamera::state::go);
    cam->MyUpdate();
    // The camera starts at height 9 and heads for 6. One step covers speed / 60 = 3 / 60 of the
    // remaining 3, which is 0.15, so it ends at 8.85. This also shows that the engine step before
    // had not moved it.
    EXPECT_NEAR(cam->transform().position().y, 9.0f - 3.0f * 3.0f / 60.0f, 1e-4f);
    // A height below 1 means that the board camera draws to a part of the screen's height instead
    // of filling it.
    EXPECT_LT(Get<eng::Camera>(r.Root("Board Camera")).rect.height, 1.0f);

    auto* sound = &Get<game::SoundManager>(r.Root("SoundManager"));
    // The scene text does not list the sources; the manager found both on its own object during
    // the first step.
    ASSERT_EQ(sound->m_AudioSource.size(), 2u);
    // The fade is started before the music. playBGM leaves the volume alone, so the new piece
    // comes in from 0 and not at full level.
    sound->setFadeIn(1.0f);
    sound->playBGM(1, true);
    ASSERT_NE(sound->m_AudioSource[1]->clip, nullptr);
    // Index 1 is the second name in m_BGM, "JPC", whose clip carries the asset path as its name.
    EXPECT_EQ(sound->m_AudioSource[1]->clip->name, "Sound/BGM/jpc");
    // Two seconds for a fade of one, so the rise is surely over. The target is MasVolBGM from the
    // scene text, 0.6, and the leeway of 0.01 is one step of the fade.
    for (int i = 0; i < 120; ++i) engine.StepFrame();
    EXPECT_NEAR(sound->m_AudioSource[1]->volume(), 0.6f, 0.6f / 60.0f);

    EXPECT_EQ(game::LightControler::ListLightInfo.size(), 9u);
    auto* bet = &Get<eng::MeshRenderer>(Child(r.Root("Cabinet"), "btnBet"));
    // The shared material glows yellow in the scene text, so black here comes from the controller,
    // reached through the "@Cabinet/btnBet" reference.
    EXPECT_EQ(bet->material().emissionColor, (eng::Color{0, 0, 0, 1}));

    auto* label = &Get<game::PanelWinLabel>(engine.scene().Find("Canvas/PanelWinLabel"));
    // Called before ShowWin so that the digit sprites, checked by name below, are there to be
    // assigned.
    label->initTex();
    label->ShowWin(42, 1.0f);
    // Ten steps, a sixth of a second, are enough for the label to be fully opaque.
    for (int i = 0; i < 10; ++i) engine.StepFrame();
    EXPECT_EQ(label->cg->alpha, 1.0f);
    // The digit images run from the units upwards: for 42, index 0 shows the 2 and index 1 the 4.
    // The scene lists d0 before d1, and swapping them there would show 24.
    EXPECT_EQ(label->m_imgJPWIN_2[1]->sprite->name, "Num4");
    EXPECT_EQ(label->m_imgJPWIN_2[0]->sprite->name, "Num2");
}

}  // namespace
