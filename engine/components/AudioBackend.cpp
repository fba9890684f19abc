/*
 * Keeps the process-wide pointer through which audio sources reach the backend, null until Set.
 */
#include "engine/components/AudioBackend.h"

namespace eng {
namespace {
AudioBackend* g_backend = nullptr;
}  // namespace

AudioBackend* AudioBackend::current() { return g_backend; }

void AudioBackend::Set(AudioBackend* backend) { g_backend = backend; }

}  // namespace eng
