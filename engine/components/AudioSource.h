#pragma once
// Plays one clip at a time, plus any number of overlapping one-shots.
//
// The source keeps its own clock: a playing clip advances by the real frame time ×
// pitch (sound keeps its pace when game time is scaled, as a sound device does)
// and a clip that does not loop stops once its length has passed; a clip of
// unknown length (0) plays until stopped. The installed AudioBackend, if any, makes
// the sound; without one the state is all there is, which tests read.
#include <cstdint>
#include <memory>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace eng {

class AudioSource : public ComponentOf<AudioSource> {
public:
    static constexpr const char* kTypeName = "AudioSource";
    static void Describe(Fields<AudioSource>& f);

    AudioSource() = default;
    AudioSource(const AudioSource& other);  // a copy starts silent
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;  // plays the clip each time the source becomes active
    bool mute = false;
    float spatialBlend = 0.0f;  // 0 flat, 1 positioned in the world
    float minDistance = 1.0f;   // units; full volume within
    float maxDistance = 500.0f;  // units; quietest beyond

    float volume() const;          // 0..1, whatever the scene wrote
    void SetVolume(float volume);  // held in 0..1
    float pitch() const;           // playback speed, 1 normal, −3..3
    void SetPitch(float pitch);

    // Plays the clip from its start (restarting it if it plays).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once on top of anything else, at volume × `volumeScale`.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    float time() const { return time_; }  // seconds into the clip
    void SetTime(float seconds);

    // What was asked of the source, for tests and diagnostics.
    int playCount() const { return playCount_; }
    int oneShotCount() const { return oneShotCount_; }
    const std::shared_ptr<AudioClip>& lastOneShotClip() const { return lastOneShot_; }
    float lastOneShotVolumeScale() const { return lastOneShotScale_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    int playCount_ = 0;
    int oneShotCount_ = 0;
    std::shared_ptr<AudioClip> lastOneShot_;
    float lastOneShotScale_ = 0.0f;
};

}  // namespace eng
