/*
 * Runs the playing state and clock of an audio source and passes changes on to the installed
 * backend. Play, Stop, Pause and UnPause settle the source's own state before they call the
 * backend. Update then advances the clock and ends or wraps the clip by it, without asking the
 * backend. Disabling stops the clip, and the destructor has the backend release the source.
 */
#include "engine/components/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/AudioBackend.h"
#include "engine/components/AudioListener.h"

namespace eng {

void AudioSource::Describe(Fields<AudioSource>& f) {
    f("clip", &AudioSource::clip)("volume", &AudioSource::volume_)("pitch", &AudioSource::pitch_)(
        "loop", &AudioSource::loop)("playOnAwake", &AudioSource::playOnAwake)("mute", &AudioSource::mute)(
        "spatialBlend", &AudioSource::spatialBlend)("minDistance", &AudioSource::minDistance)(
        "maxDistance", &AudioSource::maxDistance);
}

// Copies the settings only. Playing state, clock, counters and last one-shot keep their defaults,
// so the copy does not claim to play something the backend was never asked for.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      volume_(other.volume_),
      pitch_(other.pitch_) {}

AudioSource::~AudioSource() {
    if (AudioBackend* b = AudioBackend::current()) b->Release(*this);
}

namespace {
// The NaN test comes first because std::clamp would let NaN through: its comparisons are all
// false. A NaN volume becomes silence and a NaN pitch normal speed.
float ClampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
float ClampPitch(float p) { return std::isnan(p) ? 1.0f : std::clamp(p, -3.0f, 3.0f); }
}  // namespace

// Describe exposes the raw member, which bypasses SetVolume, so the value is clamped on reading as
// well.
float AudioSource::volume() const { return ClampVolume(volume_); }
void AudioSource::SetVolume(float v) { volume_ = ClampVolume(v); }
float AudioSource::pitch() const { return ClampPitch(pitch_); }
void AudioSource::SetPitch(float p) { pitch_ = ClampPitch(p); }

void AudioSource::SetTime(float seconds) {
    const float length = clip ? clip->lengthSeconds : 0.0f;
    time_ = std::max(0.0f, seconds);
    if (length > 0.0f) time_ = std::min(time_, length);
    // AudioBackend has no call for seeking, so the clip is started afresh from the new time.
    if (playing_)
        if (AudioBackend* b = AudioBackend::current()) b->Play(*this, time_);
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
    ++playCount_;
    if (AudioBackend* b = AudioBackend::current()) b->Play(*this, 0.0f);
}

void AudioSource::Stop() {
    // Remembered before the reset, so that the backend hears only of a source that was playing or
    // paused.
    const bool was = playing_;
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    if (was)
        if (AudioBackend* b = AudioBackend::current()) b->Stop(*this);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (AudioBackend* b = AudioBackend::current()) b->Pause(*this);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    if (AudioBackend* b = AudioBackend::current()) b->UnPause(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayOneShot without a clip on " + gameObject().name());
        return;
    }
    ++oneShotCount_;
    // The source keeps a share of the clip, so the reference given to the backend below stays
    // valid at least until the next one-shot or the source's end.
    lastOneShot_ = std::move(oneShot);
    lastOneShotScale_ = volumeScale;
    if (AudioBackend* b = AudioBackend::current()) b->PlayOneShot(*this, *lastOneShot_, volumeScale);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    if (!playing_ || paused_ || AudioListener::pause()) return;
    // A negative pitch moves the clock forward too: at -2, a frame of 0.5 s adds 1 s.
    time_ += Engine::Current().unscaledDeltaTime() * std::fabs(pitch());
    const float length = clip ? clip->lengthSeconds : 0.0f;
    if (length <= 0.0f || time_ < length) return;
    if (loop) {
        // The overshoot is kept, even across several lengths: 2.5 s in a clip of 1 s becomes 0.5
        // s.
        time_ = std::fmod(time_, length);
    } else {
        playing_ = false;  // the device's voice ends by itself at the same point
        time_ = 0.0f;
    }
}

}  // namespace eng
