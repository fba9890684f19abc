/*
 * Plays clips through the OpenAL backend on a silent device and counts the voices in use. The
 * fixture opens the backend and registers it as the global one, so sources in a test's own engine
 * reach it without being handed it. Registration must come before the first Play and be undone
 * before the backend is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/components/AudioSource.h"

namespace {

// OpenAL Soft's silent output device runs the whole path without a sound card.
class OpenAlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Open so that OpenAL Soft finds it when it picks a driver; the 1 replaces a
        // value already in the environment.
        setenv("ALSOFT_DRIVERS", "null", 1);
        if (!backend.Open()) GTEST_SKIP() << "OpenAL Soft has no null device here";
        eng::AudioBackend::Set(&backend);
    }
    // Runs after a skipped SetUp too, and before the backend member is destroyed, so no pointer to
    // it is left behind.
    void TearDown() override { eng::AudioBackend::Set(nullptr); }

    static std::shared_ptr<eng::AudioClip> Clip(const char* resource) {
        auto clip = std::make_shared<eng::AudioClip>();
        clip->name = resource;
        return clip;
    }

    eng::OpenAlBackend backend;
};

TEST_F(OpenAlBackendTest, MusicAndOverlappingEffectsEachGetAVoice) {
    eng::Engine engine;
    eng::GameObject& speaker = engine.scene().CreateObject("SoundManager");
    auto& music = speaker.AddComponent<eng::AudioSource>();
    // Voices are counted exactly, so only the explicit calls below may start one.
    music.playOnAwake = false;
    music.loop = true;
    music.clip = Clip("Sound/BGM/NOMAL");
    ASSERT_TRUE(backend.Preload(*music.clip));
    EXPECT_NEAR(music.clip->lengthSeconds, 36.92f, 0.01f) << "the length comes from the file when the scene gave none";

    music.Play();
    EXPECT_EQ(backend.activeVoices(), 1);
    const auto get = Clip("Sound/SE/GET_NOMAL");
    music.PlayOneShot(get);
    music.PlayOneShot(get);
    EXPECT_EQ(backend.activeVoices(), 3) << "two one-shots in the same step are both heard";
    music.Stop();
    backend.Update();
    EXPECT_EQ(backend.activeVoices(), 2) << "stopping the music leaves the effects sounding";
    engine.scene().Destroy(speaker);
    // The count is checked only after a frame has run with the object destroyed.
    engine.StepFrame();
    EXPECT_EQ(backend.activeVoices(), 0) << "a source that goes away takes its voices with it";
}

TEST_F(OpenAlBackendTest, MissingClipStaysSilent) {
    eng::LogCapture log;
    eng::Engine engine;
    auto& source = engine.scene().CreateObject("Speaker").AddComponent<eng::AudioSource>();
    source.playOnAwake = false;
    source.clip = Clip("Sound/SE/NoSuchSound");
    source.Play();
    // The second play is what shows that the warning is not repeated.
    source.Play();
    EXPECT_EQ(backend.activeVoices(), 0);
    int warnings = 0;
    for (const auto& e : log.entries()) warnings += e.text.find("NoSuchSound") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "said once, not at every play";
}

}  // namespace
