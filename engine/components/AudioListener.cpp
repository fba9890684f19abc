/*
 * Keeps the master volume and pause as process-wide values, so they do not depend on a listener
 * object existing.
 */
#include "engine/components/AudioListener.h"

#include <algorithm>

namespace eng {
namespace {
float g_volume = 1.0f;
bool g_paused = false;
}  // namespace

float AudioListener::volume() { return g_volume; }
void AudioListener::SetVolume(float v) { g_volume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return g_paused; }
void AudioListener::SetPause(bool paused) { g_paused = paused; }

}  // namespace eng
