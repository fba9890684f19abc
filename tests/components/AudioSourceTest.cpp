/*
 * Checks an audio source by stepping an engine of its own and comparing play time, play counts and
 * one-shot records with worked values. Each step adds 1/60 s of sound time at normal pitch. All
 * tests but the last run without a backend, where the source keeps time by itself; the last
 * installs a recording backend and compares the sequence of calls it hears.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/components/AudioBackend.h"
#include "engine/components/AudioSource.h"

namespace {

std::shared_ptr<eng::AudioClip> Clip(const char* name, float seconds) {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = name;
    clip->lengthSeconds = seconds;
    return clip;
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        source.playOnAwake = false;
        source.clip = Clip("BGM/Nomal", 0.49f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFrame();
    }
    // Declaration order matters: the object needs the engine, the source needs the object, and the
    // constructor body uses the source.
    eng::Engine engine;
    eng::GameObject& object = engine.scene().CreateObject("SoundManager");
    eng::AudioSource& source = object.AddComponent<eng::AudioSource>();
};

TEST_F(AudioSourceTest, WithoutABackendAClipPlaysForItsLength) {
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // 29 steps make 0.483 s, just short of the 0.49 s clip; the 30th makes 0.5 s and passes its
    // end.
    Frames(29);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 29.0f / 60.0f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(source.isPlaying()) << "a clip that does not loop ends";

    source.loop = true;
    source.Play();
    Frames(40);
    EXPECT_TRUE(source.isPlaying());
    // 40 steps make 0.667 s, so the loop has wrapped once and stands at about 0.177 s.
    EXPECT_NEAR(source.time(), 40.0f / 60.0f - 0.49f, 1e-4f);

    source.Pause();
    Frames(10);
    EXPECT_TRUE(source.isPaused());
    EXPECT_NEAR(source.time(), 40.0f / 60.0f - 0.49f, 1e-4f);
    source.UnPause();
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    // Only the two Play calls count; resuming from a pause is not a new play.
    EXPECT_EQ(source.playCount(), 2);
}

TEST_F(AudioSourceTest, SoundKeepsItsPaceWhileGameTimeStandsStill) {
    source.SetPitch(2.0f);
    source.Play();
    engine.SetTimeScale(0.0f);
    Frames(6);
    // Six steps at double pitch advance 6 * 2 / 60 = 0.2 s, still inside the clip, although game
    // time does not move.
    EXPECT_NEAR(source.time(), 12.0f / 60.0f, 1e-4f);
}

TEST_F(AudioSourceTest, VolumeStaysInRangeAndOneShotsAreRecorded) {
    source.SetVolume(1.4f);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    source.SetVolume(-0.1f);
    EXPECT_FLOAT_EQ(source.volume(), 0.0f);

    auto get = Clip("SE/Get", 0.2f);
    source.PlayOneShot(get);
    source.PlayOneShot(get, 0.5f);  // both in the same step
    EXPECT_EQ(source.oneShotCount(), 2);
    EXPECT_EQ(source.lastOneShotClip(), get);
    EXPECT_FLOAT_EQ(source.lastOneShotVolumeScale(), 0.5f);
    EXPECT_FALSE(source.isPlaying()) << "one-shots are not the source's clip";

    source.clip.reset();
    source.Play();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisablingStops) {
    auto& music = engine.scene().CreateObject("Music").AddComponent<eng::AudioSource>();
    EXPECT_FALSE(music.isPlaying()) << "nothing to play yet";
    music.clip = Clip("BGM/JPC", 3.0f);
    // playOnAwake, left at its default here, acts when the object becomes active again, now that a
    // clip is set.
    music.gameObject().SetActive(false);
    music.gameObject().SetActive(true);
    EXPECT_TRUE(music.isPlaying());
    music.SetEnabled(false);
    EXPECT_FALSE(music.isPlaying());
}

struct RecordingBackend : eng::AudioBackend {
    std::vector<std::string> calls;
    void Play(eng::AudioSource& s, float offset) override { calls.push_back("play " + s.clip->name + " " + std::to_string(offset)); }
    void Stop(eng::AudioSource&) override { calls.push_back("stop"); }
    void Pause(eng::AudioSource&) override { calls.push_back("pause"); }
    void UnPause(eng::AudioSource&) override { calls.push_back("unpause"); }
    void PlayOneShot(eng::AudioSource&, const eng::AudioClip& clip, float scale) override {
        calls.push_back("shot " + clip.name + " " + std::to_string(scale));
    }
    void Release(eng::AudioSource&) override { calls.push_back("release"); }
};

TEST_F(AudioSourceTest, BackendHearsEveryRequestAndTheSourceGoingAway) {
    RecordingBackend backend;
    eng::AudioBackend::Set(&backend);
    source.Play();
    source.Pause();
    source.UnPause();
    source.PlayOneShot(Clip("SE/Push", 0.1f), 0.25f);
    source.Stop();
    source.Stop();  // already stopped: nothing to tell
    engine.scene().Destroy(object);
    // Destroy takes effect in this step, which brings the release; object and source must not be
    // used afterwards.
    engine.StepFrame();
    // The backend is a local, so it is unregistered before it goes out of scope.
    eng::AudioBackend::Set(nullptr);
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"play BGM/Nomal 0.000000", "pause", "unpause",
                                                        "shot SE/Push 0.250000", "stop", "release"}));
}

}  // namespace
