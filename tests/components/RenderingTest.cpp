/*
 * Checks the state that rendering components hold, without drawing anything: which renderer owns a
 * material, how long a particle system counts as playing, and which scene supplies the skybox.
 * Each test makes its own engine and works through component calls; the particle test also steps
 * frames to move time on.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/RenderSettings.h"

namespace {

TEST(RendererTest, OwnMaterialIsCopiedOnFirstUseAndLeavesTheSharedOneAlone) {
    eng::Engine engine;
    auto shared = std::make_shared<eng::Material>();
    shared->name = "Lamp";
    shared->emissionColor = eng::Color{0.5f, 0.5f, 0.5f, 1.0f};
    eng::GameObject& lamp = engine.scene().CreateObject("Lamp");
    auto& renderer = lamp.AddComponent<eng::MeshRenderer>();
    renderer.SetSharedMaterial(shared);
    auto& neighbour = engine.scene().CreateObject("Neighbour").AddComponent<eng::MeshRenderer>();
    neighbour.SetSharedMaterial(shared);

    // The first call copies the shared material and puts the copy in its place on this renderer,
    // so later calls and sharedMaterial both lead to the same object.
    eng::Material& own = renderer.material();
    own.EnableKeyword("_EMISSION");
    own.SetColor("_EmissionColor", eng::Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(&renderer.material(), &own) << "one copy, made once";
    EXPECT_EQ(renderer.sharedMaterial().get(), &own);
    EXPECT_EQ(own.name, "Lamp (Instance)");
    EXPECT_FALSE(shared->emission);
    EXPECT_EQ(shared->emissionColor, (eng::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // The neighbour still holds the original, so tinting one lamp does not tint the others.
    EXPECT_EQ(neighbour.sharedMaterial(), shared);

    // A copy of the lamp starts from the tinted material but tints its own copy.
    eng::GameObject& copy = engine.scene().Instantiate(lamp);
    auto* copied = copy.GetComponent<eng::MeshRenderer>();
    // The copied renderer does not count as owner of the material it starts with, so its first
    // material() call makes a fresh copy.
    EXPECT_FALSE(copied->ownsMaterial());
    copied->material().emissionColor = eng::Color{0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_EQ(own.emissionColor, (eng::Color{1.0f, 0.0f, 0.0f, 1.0f}));

    // A newly assigned shared material is copied again on the next use.
    renderer.SetSharedMaterial(shared);
    EXPECT_FALSE(renderer.ownsMaterial());
    EXPECT_NE(&renderer.material(), shared.get());
}

TEST(ParticleSystemTest, PlaysForItsDurationAndLifetimeAtThePlayPosition) {
    eng::Engine engine;
    eng::GameObject& effect = engine.scene().CreateObject("ScoreUp");
    eng::GameObject& sparks = engine.scene().CreateObject("Sparks", &effect);
    auto& particles = effect.AddComponent<eng::ParticleSystem>();
    EXPECT_TRUE(particles.isPlaying()) << "plays on awake by default";
    auto& child = sparks.AddComponent<eng::ParticleSystem>();
    for (auto* p : {&particles, &child}) {
        p->loop = false;
        p->duration = 0.5f;
        p->startLifetime = 0.24f;
        p->Clear(false);
    }
    // Moved before Play, because playPosition reports where the effect was when it was started,
    // not where it first woke.
    effect.transform().SetPosition(eng::Vec3(1.0f, 2.0f, 3.0f));
    particles.Play();
    EXPECT_TRUE(child.isPlaying()) << "children play along";
    EXPECT_EQ(particles.playPosition(), eng::Vec3(1.0f, 2.0f, 3.0f));

    // A frame lasts a sixtieth of a second. After 44 frames emission has ended at 0.5 s, but
    // particles live on for 0.24 s more, so the system is playing without emitting.
    for (int i = 0; i < 44; ++i) engine.StepFrame();  // 0.733 s
    EXPECT_TRUE(particles.isPlaying());
    EXPECT_FALSE(particles.isEmitting());
    engine.StepFrame();  // 0.75 s: the last particles, out at 0.5 s, died at 0.74 s
    EXPECT_FALSE(particles.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    // One start came from waking up and the other from the Play call.
    EXPECT_EQ(particles.playCount(), 2);
}

TEST(RenderSettingsTest, SkyboxBelongsToTheLoadedScene) {
    eng::Engine engine;
    EXPECT_EQ(eng::RenderSettings::skybox(), nullptr);
    // With no RenderSettings component in the scene there is nothing to hold the material, so the
    // call reports false.
    EXPECT_FALSE(eng::RenderSettings::SetSkybox(std::make_shared<eng::Material>()));

    auto sky = std::make_shared<eng::Material>();
    sky->SetFloat("_Rotation", 12.0f);
    engine.scene().CreateObject("RenderSettings").AddComponent<eng::RenderSettings>().skyboxMaterial = sky;
    EXPECT_EQ(eng::RenderSettings::skybox(), sky);
    auto other = std::make_shared<eng::Material>();
    EXPECT_TRUE(eng::RenderSettings::SetSkybox(other));
    EXPECT_EQ(eng::RenderSettings::skybox(), other);

    // The loader reports success without creating any objects, so the new scene has no
    // RenderSettings of its own.
    engine.SetSceneLoader([](eng::Scene&, const std::string&) { return true; });
    engine.LoadScene("Empty");
    EXPECT_EQ(eng::RenderSettings::skybox(), nullptr) << "the old scene's sky does not leak";
}

}  // namespace
