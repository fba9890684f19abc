#pragma once
// The sound output behind the audio sources. Sources keep their own playing state
// and clock whether or not a backend is installed, so that game logic reading
// isPlaying or time behaves the same with and without a sound device; the backend
// is told what to play and reads volume, pitch, loop and mute from the sources it
// was given, as often as it mixes.
#include "engine/Assets.h"

namespace eng {

class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the source's clip from `offsetSeconds`.
    virtual void Play(AudioSource& source, float offsetSeconds) = 0;
    virtual void Stop(AudioSource& source) = 0;
    virtual void Pause(AudioSource& source) = 0;
    virtual void UnPause(AudioSource& source) = 0;
    // A fire-and-forget copy of `clip` at the source's volume × `volumeScale`,
    // mixed over whatever else the source plays.
    virtual void PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) = 0;
    // The source is going away: drop every voice and reference to it.
    virtual void Release(AudioSource& source) = 0;

    // The installed backend, or none (the default): sound is then only simulated.
    static AudioBackend* current();
    // Installs `backend` (not owned; none uninstalls).
    static void Set(AudioBackend* backend);
};

}  // namespace eng
