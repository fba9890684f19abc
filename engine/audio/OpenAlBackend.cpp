/*
 * Plays sounds through OpenAL on a limited pool of voices, each wrapping one OpenAL source. Open
 * has to succeed first; without a context the play calls return at once. Play and PlayOneShot get
 * the clip's samples from Buffer, claim a voice by setting its owner, and start it. Update then
 * refreshes the claimed voices and gives back those that have finished. A null owner marks a voice
 * as free.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/WavFile.h"
#include "engine/components/AudioListener.h"
#include "engine/components/AudioSource.h"

namespace eng {

OpenAlBackend::OpenAlBackend() { voices_.reserve(kVoices); }

// Sources go before buffers because OpenAL refuses to delete a buffer that a source still holds.
// The context is released before it is destroyed, and the device closes last.
OpenAlBackend::~OpenAlBackend() {
    if (AudioBackend::current() == this) AudioBackend::Set(nullptr);
    if (!context_) return;
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [clip, b] : buffers_)
        if (b.buffer) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

// context_ is stored only once device and context both work, and the other methods test it to
// decide whether there is sound at all.
bool OpenAlBackend::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Warning("no sound device; the game runs silent");
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Log::Warning("the sound device did not start; the game runs silent");
        return false;
    }
    device_ = device;
    context_ = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "default";
    for (int i = 0; i < kVoices; ++i) {
        Voice v;
        alGenSources(1, &v.source);
        // A device may offer fewer sources than kVoices; the pool then holds what it gave.
        if (alGetError() != AL_NO_ERROR) break;
        // Placed at the listener's own position, so distance and direction do not change the
        // sound.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0, 0, 0);
        voices_.push_back(v);
    }
    buffers_.reserve(256);
    return true;
}

unsigned OpenAlBackend::Buffer(const AudioClip& clip) {
    auto [it, added] = buffers_.try_emplace(&clip);
    ClipBuffer& b = it->second;
    // Entries are keyed by address, and a new clip can occupy the address of a freed one, so the
    // name is compared too. A failed load is also remembered: it returns 0 with no second attempt
    // or warning.
    if (!added && b.name == clip.name) return b.buffer;
    if (b.buffer) {
        // The entry belongs to another clip. Voices still holding its buffer are stopped and
        // detached, or the delete below would fail.
        for (Voice& v : voices_)
            if (v.owner) {
                ALint playing = 0;
                alGetSourcei(v.source, AL_BUFFER, &playing);
                if (static_cast<ALuint>(playing) == b.buffer) {
                    alSourceStop(v.source);
                    alSourcei(v.source, AL_BUFFER, 0);
                    v.owner = nullptr;
                }
            }
        alDeleteBuffers(1, &b.buffer);
    }
    b = ClipBuffer{};
    b.name = clip.name;
    WavFile wav;
    std::string error;
    const std::string file = Resources::Find(clip.name);
    // Samples held by the clip itself win over a file of the same name.
    if (!clip.samples.empty() && clip.sampleRate > 0 && clip.channels > 0) {
        wav.samples = clip.samples;
        wav.sampleRate = clip.sampleRate;
        wav.channels = clip.channels;
    } else if (file.empty() || !wav.Load(file, &error)) {
        Log::Warning("sound '" + clip.name + "' " + (file.empty() ? "not found" : error) + "; it stays silent");
        b.failed = true;
        return 0;
    }
    alGenBuffers(1, &b.buffer);
    // The size is in bytes: 88200 16-bit samples make 176400. OpenAL copies the data, so wav may
    // go out of scope afterwards.
    alBufferData(b.buffer, wav.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, wav.samples.data(),
                 static_cast<ALsizei>(wav.samples.size() * sizeof(int16_t)), wav.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b.buffer);
        b.buffer = 0;
        b.failed = true;
    }
    return b.buffer;
}

// Reads just the header for the length, even with no sound device: 88200 frames at 44100 per
// second give 2 seconds. Without a context the result is true, so a silent game does not count as
// a failed load.
bool OpenAlBackend::Preload(AudioClip& clip) {
    if (clip.lengthSeconds <= 0.0f) {
        WavFile header;
        const std::string file = Resources::Find(clip.name);
        if (!file.empty() && header.LoadHeader(file) && header.sampleRate > 0) {
            clip.lengthSeconds = static_cast<float>(header.frameCount) / static_cast<float>(header.sampleRate);
            clip.sampleRate = header.sampleRate;
            clip.channels = header.channels;
        }
    }
    return !context_ || Buffer(clip) != 0;
}

// A source has one main voice at most, while its one-shots are passed over here. Stop, Pause and
// UnPause therefore leave one-shots alone.
OpenAlBackend::Voice* OpenAlBackend::MainVoice(AudioSource& source, bool create) {
    for (Voice& v : voices_)
        if (v.owner == &source && !v.oneShot) return &v;
    if (!create) return nullptr;
    Voice* v = FreeVoice();
    if (v) {
        v->owner = &source;
        v->oneShot = false;
    }
    return v;
}

// A voice taken from a one-shot still carries its old owner, so the caller has to set owner and
// oneShot. Main voices do not give way; if they fill the pool, the result is null and the new
// sound is dropped.
OpenAlBackend::Voice* OpenAlBackend::FreeVoice() {
    for (Voice& v : voices_)
        if (!v.owner) return &v;
    // All busy: the oldest one-shot gives way (the first found; they all end soon).
    for (Voice& v : voices_)
        if (v.oneShot) {
            alSourceStop(v.source);
            return &v;
        }
    return nullptr;
}

void OpenAlBackend::Apply(Voice& v) {
    const AudioSource& s = *v.owner;
    // A paused listener silences the voices but does not halt them. Otherwise the factors
    // multiply: volume 0.5, scale 0.5 and master 0.8 give a gain of 0.2.
    const float master = AudioListener::pause() ? 0.0f : AudioListener::volume();
    alSourcef(v.source, AL_GAIN, s.mute ? 0.0f : s.volume() * v.volumeScale * master);
    // OpenAL plays forwards only; a reversed or stopped pitch is held at a crawl.
    alSourcef(v.source, AL_PITCH, std::clamp(s.pitch(), 0.05f, 3.0f));
    if (!v.oneShot) alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::Play(AudioSource& source, float offsetSeconds) {
    if (!context_ || !source.clip) return;
    const unsigned buffer = Buffer(*source.clip);
    // With no usable buffer, no new voice is claimed, but one the source already has is found, so
    // that its old sound stops.
    Voice* v = MainVoice(source, buffer != 0);
    if (!v) return;
    // OpenAL rejects a change of buffer on a source that is playing or paused.
    alSourceStop(v->source);
    if (!buffer) {
        v->owner = nullptr;
        return;
    }
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    v->volumeScale = 1.0f;
    Apply(*v);
    alSourcef(v->source, AL_SEC_OFFSET, offsetSeconds);
    alSourcePlay(v->source);
}

void OpenAlBackend::Stop(AudioSource& source) {
    if (Voice* v = MainVoice(source, false)) {
        alSourceStop(v->source);
        alSourcei(v->source, AL_BUFFER, 0);
        v->owner = nullptr;
    }
}

void OpenAlBackend::Pause(AudioSource& source) {
    if (Voice* v = MainVoice(source, false)) alSourcePause(v->source);
}

void OpenAlBackend::UnPause(AudioSource& source) {
    if (Voice* v = MainVoice(source, false)) alSourcePlay(v->source);
}

void OpenAlBackend::PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) {
    if (!context_) return;
    const unsigned buffer = Buffer(clip);
    if (!buffer) return;
    Voice* v = FreeVoice();
    if (!v) return;
    v->owner = &source;
    v->oneShot = true;
    v->volumeScale = volumeScale;
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v->source, AL_LOOPING, AL_FALSE);
    Apply(*v);
    alSourcePlay(v->source);
}

// Unlike Stop, this takes the source's one-shots as well. Apply reads through owner, so no voice
// may keep pointing at a source that is going away.
void OpenAlBackend::Release(AudioSource& source) {
    for (Voice& v : voices_)
        if (v.owner == &source) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            v.owner = nullptr;
        }
}

int OpenAlBackend::activeVoices() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.owner != nullptr;
    return n;
}

void OpenAlBackend::Update() {
    if (!context_) return;
    for (Voice& v : voices_) {
        if (!v.owner) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // A paused voice reports a different state, so it keeps its owner and can resume.
        if (state == AL_STOPPED) {
            alSourcei(v.source, AL_BUFFER, 0);
            v.owner = nullptr;
            continue;
        }
        // Repeated on each update so that changes to volume, mute, pitch or the listener reach
        // sounds already playing.
        Apply(v);
    }
}

}  // namespace eng
