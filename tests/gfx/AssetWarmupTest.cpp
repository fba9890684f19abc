/*
 * Loads a small scene from text and checks which assets a warm-up visit reports. The visitor's
 * three callbacks collect the names of textures, meshes and clips, which are then compared with
 * what the scene refers to, directly, through a template or through a component's field. The
 * component types must be registered before loading, since the scene names them as strings.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/runner/SimRunner.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/window/AssetWarmup.h"

namespace {

// The ball's look lives only in a template that a source copies at start; its sound
// only in a component field. Both must be loaded before play begins.
constexpr const char* kScene = R"({
  "assets": {
    "materials": {"Shiny": {"mainTexture": "Image/Ball/ball_pattern"}, "Plain": {}},
    "meshes": {"Ball": {"generator": "sphere", "radius": 0.1}, "Box": {"generator": "box"}},
    "audioClips": {"Get": "Sound/SE/GET_NOMAL"}
  },
  "objects": [
    {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "Box", "sharedMaterials": ["Plain"]}]},
    {"name": "Source", "components": [{"type": "DemoBallSource", "ballTemplate": "@Ball", "poolSize": 0}]},
    {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "Get", "playOnAwake": false}]}
  ],
  "templates": [
    {"name": "Ball", "components": [{"type": "MeshRenderer", "mesh": "Ball", "sharedMaterials": ["Shiny", "Shiny"]}]}
  ]
})";

TEST(AssetWarmupTest, ReachesTemplatesAndFieldsOnceEach) {
    demo::SimRunner::RegisterAllComponents();
    eng::Engine engine;
    const auto result = eng::SceneLoader::LoadText(engine.scene(), kScene, "warmup.json");
    ASSERT_TRUE(result.ok) << result.message();
    // Multisets keep duplicates, so an asset visited twice would show as an extra entry where a
    // plain set would hide it.
    std::multiset<std::string> textures, meshes, clips;
    const int count = eng::AssetWarmup::Visit(engine.scene(), eng::AssetVisitor{
        [&](const std::shared_ptr<eng::Texture>& t) { textures.insert(t->name); },
        [&](const std::shared_ptr<eng::Mesh>& m) { meshes.insert(m->name); },
        [&](eng::AudioClip& c) { clips.insert(c.name); },
    });
    EXPECT_EQ(textures, (std::multiset<std::string>{"Image/Ball/ball_pattern"})) << "once, though two slots share it";
    // Box comes from an object in the scene, Ball only from the template.
    EXPECT_EQ(meshes, (std::multiset<std::string>{"Ball", "Box"}));
    EXPECT_EQ(clips, (std::multiset<std::string>{"Sound/SE/GET_NOMAL"}));
    // One texture, two meshes and one clip: 1 + 2 + 1 = 4. Plain names no texture and adds
    // nothing.
    EXPECT_EQ(count, 4);
}

}  // namespace
