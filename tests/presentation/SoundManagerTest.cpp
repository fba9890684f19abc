/*
 * These tests run the sound manager on two silent audio sources, one for overlapping effects and
 * one for music, and read clips, volumes and play counts from the sources themselves. Start must
 * have fetched the sources before any call, so the fixture runs one frame. Fades advance with
 * engine steps of a sixtieth of a second, and the expected volumes follow from the master volume
 * divided by the fade time. Playing music, setting the volume and fading all act on the same music
 * source, so several tests check how they mix.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Constants.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/AudioSource.h"
#include "presentation/SoundManager.h"

namespace {

using game::SoundManager;
namespace SE = game::Constants::Sound::SE;
namespace BGM = game::Constants::Sound::BGM;

// Length of one engine step in seconds, used to bound how far a fade may overshoot: at 0.2 per
// second that is about 0.0033.
constexpr float kStep = 1.0f / 60.0f;

// Holds a manager with a full set of named clips, so that a test can tell from the clip pointer
// which entry was chosen.
class SoundManagerTest : public ::testing::Test {
protected:
    eng::Engine engine;
    SoundManager* sm = nullptr;
    eng::AudioSource* se = nullptr;
    eng::AudioSource* bgm = nullptr;

    SoundManagerTest() {
        eng::GameObject& o = engine.scene().CreateObject("SoundManager");
        // The order of these two calls decides the roles: the first source on the object becomes
        // the effect source, the second the music source.
        se = &o.AddComponent<eng::AudioSource>();
        bgm = &o.AddComponent<eng::AudioSource>();
        se->playOnAwake = bgm->playOnAwake = false;
        sm = &o.AddComponent<SoundManager>();
        // The bound is inclusive because the constant is itself the index of the last effect; the
        // music loop below works the same way.
        for (int i = 0; i <= SE::GO_EXJPC_EXJP; ++i) sm->m_SE.push_back(Clip("se" + std::to_string(i)));
        for (int i = 0; i <= BGM::JPWinAni; ++i) sm->m_BGM.push_back(Clip("bgm" + std::to_string(i)));
        engine.StepFrame();  // Start fetches the sources
    }
    static std::shared_ptr<eng::AudioClip> Clip(const std::string& name) {
        auto clip = std::make_shared<eng::AudioClip>();
        clip->name = name;  // no samples: silent headless, of unknown length
        return clip;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.StepFrame();
    }
};

TEST_F(SoundManagerTest, StartFetchesBothSourcesAndSurvivesSceneLoads) {
    ASSERT_EQ(sm->m_AudioSource.size(), 2u);
    EXPECT_EQ(sm->m_AudioSource[0], se);
    EXPECT_EQ(sm->m_AudioSource[1], bgm);
    // The manager's object has to outlast the clearing done for a scene load, so the lookup must
    // return the same object and not a new one.
    engine.scene().ClearForLoad();
    EXPECT_EQ(engine.scene().Find("SoundManager"), &sm->gameObject());
}

TEST_F(SoundManagerTest, EffectsOverlapAndMusicRestartsWithItsLoopSetting) {
    sm->playSE(SE::GET_NOMAL);
    sm->playSE(SE::GO_JPC);  // same step: both are heard
    EXPECT_EQ(se->oneShotCount(), 2);
    EXPECT_EQ(se->lastOneShotClip(), sm->m_SE[SE::GO_JPC]);
    EXPECT_EQ(se->lastOneShotVolumeScale(), 1.0f);
    EXPECT_FALSE(bgm->isPlaying());

    bgm->SetVolume(0.4f);
    sm->playBGM(BGM::JPC, true);
    EXPECT_EQ(bgm->clip, sm->m_BGM[BGM::JPC]);
    EXPECT_TRUE(bgm->loop);
    EXPECT_TRUE(bgm->isPlaying());
    Steps(30);
    EXPECT_GT(bgm->time(), 0.0f);
    sm->playBGM(BGM::JPWinAni, false);
    EXPECT_EQ(bgm->clip, sm->m_BGM[BGM::JPWinAni]);
    EXPECT_FALSE(bgm->loop);
    EXPECT_EQ(bgm->time(), 0.0f) << "starts from the beginning";
    // Both playBGM calls count as a start, the second one replacing the piece that was still
    // running.
    EXPECT_EQ(bgm->playCount(), 2);
    EXPECT_EQ(bgm->volume(), 0.4f) << "the music volume is left alone";
    EXPECT_EQ(se->oneShotCount(), 2) << "music never goes to the effect source";

    sm->changeBGMSpd(1.08f);
    EXPECT_FLOAT_EQ(bgm->pitch(), 1.08f);
}

TEST_F(SoundManagerTest, FadeInRisesToTheMasterVolumeOverItsTime) {
    sm->SetBGMVol(0.6f);
    sm->playBGM(BGM::NOMAL, true);
    // The speed is master volume over time, 0.6 / 3 = 0.2 per second. The volume drops to 0 at
    // once, and 90 steps, or 1.5 seconds, bring it to 0.3.
    sm->setFadeIn(3.0f);
    EXPECT_EQ(bgm->volume(), 0.0f);
    EXPECT_FLOAT_EQ(sm->FadeSpd, 0.2f);
    Steps(90);
    EXPECT_NEAR(bgm->volume(), 0.3f, 1e-4f);
    int steps = 90;
    // The limit of 400 ends the loop if the volume never arrives. The full rise takes 3 × 60 = 180
    // steps, with one step of leeway for float rounding.
    while (bgm->volume() < 0.6f && steps < 400) {
        engine.StepFrame();
        ++steps;
    }
    EXPECT_NEAR(steps, 180, 1);
    EXPECT_LT(bgm->volume() - 0.6f, 0.2f * kStep) << "overshoots by less than one step";
    const float reached = bgm->volume();
    Steps(60);
    EXPECT_EQ(bgm->volume(), reached);
    EXPECT_EQ(sm->FadeState, SoundManager::kFadingIn) << "the state stays after the fade";
}

TEST_F(SoundManagerTest, FadeOutCarriesOnAcrossAPieceChangeAndASliderMove) {
    sm->SetBGMVol(0.8f);
    sm->playBGM(BGM::JPC, true);
    sm->setFadeOut(1.6f);  // 0.5 per second
    EXPECT_EQ(bgm->volume(), 0.8f) << "not lowered at once";
    EXPECT_TRUE(bgm->isPlaying()) << "and not stopped";
    // 48 steps are 0.8 seconds, which at 0.5 per second takes 0.4 off the starting 0.8.
    Steps(48);
    EXPECT_NEAR(bgm->volume(), 0.4f, 1e-4f);
    // A new piece without a fade-in starts where the fade is and keeps fading.
    sm->playBGM(BGM::JPCWinPay, true);
    EXPECT_NEAR(bgm->volume(), 0.4f, 1e-4f);
    Steps(12);
    EXPECT_NEAR(bgm->volume(), 0.3f, 1e-4f);
    // The music slider sets the volume; the fade goes on at its old speed.
    sm->SetBGMVol(0.9f);
    EXPECT_EQ(bgm->volume(), 0.9f);
    // Six steps are 0.1 seconds, so 0.05 comes off 0.9. A speed worked out afresh from the new
    // master volume would give 0.9 / 1.6 per second and miss 0.85.
    Steps(6);
    EXPECT_NEAR(bgm->volume(), 0.85f, 1e-4f);
    // 200 steps would take off about 1.67, far more than the 0.85 left, so this reaches the lower
    // bound.
    Steps(200);
    EXPECT_EQ(bgm->volume(), 0.0f) << "held at 0";
    EXPECT_EQ(bgm->clip, sm->m_BGM[BGM::JPCWinPay]);
}

TEST_F(SoundManagerTest, FadesStopWhileTheGameIsPaused) {
    sm->setFadeIn(1.0f);
    Steps(30);
    const float before = bgm->volume();
    // With a time scale of 0 the engine still steps but the fade gets no time, so the volume must
    // stay exactly equal.
    engine.SetTimeScale(0.0f);
    Steps(30);
    EXPECT_EQ(bgm->volume(), before);
    engine.SetTimeScale(1.0f);
    Steps(1);
    EXPECT_GT(bgm->volume(), before);
}

TEST_F(SoundManagerTest, VolumesAndBadArguments) {
    sm->SetSEVol(0.25f);
    EXPECT_EQ(sm->MasVolSE, 0.25f);
    EXPECT_EQ(se->volume(), 0.25f);
    // The two volumes are separate: setting the effect volume leaves the music source at its
    // initial 1.
    EXPECT_EQ(bgm->volume(), 1.0f);
    sm->SetBGMVol(0.5f);
    EXPECT_EQ(sm->MasVolBGM, 0.5f);
    EXPECT_EQ(bgm->volume(), 0.5f);

    // A fade of no time ends at once rather than dividing by zero.
    sm->setFadeOut(0.0f);
    EXPECT_EQ(bgm->volume(), 0.0f);
    sm->setFadeIn(0.0f);
    // The fade-in of no time is checked after two steps, by when the volume is at the master value
    // of 0.5.
    Steps(2);
    EXPECT_EQ(bgm->volume(), 0.5f);

    eng::LogCapture log;
    // An index past the end or below zero plays nothing. The counts below stay at 0, and the log
    // names the index that was refused.
    sm->playSE(10);
    sm->playSE(-1);
    sm->playBGM(8, true);
    EXPECT_EQ(se->oneShotCount(), 0);
    EXPECT_EQ(bgm->playCount(), 0);
    EXPECT_TRUE(log.Contains("no effect 10"));
    EXPECT_TRUE(log.Contains("no music 8"));
}

}  // namespace
