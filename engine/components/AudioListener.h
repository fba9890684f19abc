#pragma once
// The ears of the scene, usually on the main camera. The master volume and pause
// switch apply to every source.
#include "engine/Object.h"

namespace eng {

class AudioListener : public ComponentOf<AudioListener> {
public:
    static constexpr const char* kTypeName = "AudioListener";
    static void Describe(Fields<AudioListener>&) {}

    // Master volume 0 to 1.
    static float volume();
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace eng
