/*
 * Plays effects and music by clip number through the two audio sources that Start collects from
 * its own object. The setters for fades only choose a start volume, a rate and FadeState;
 * FixedUpdate then moves the music volume step by step. The source's own volume is the fade's
 * position, so a direct volume change also moves a running fade.
 */
#include "presentation/SoundManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/AudioSource.h"

namespace game {

namespace {

// Gives null for a number below zero or past the end, which the callers log instead of playing.
template <class List>
const typename List::value_type* At(const List& list, int32_t no) {
    if (no < 0 || static_cast<size_t>(no) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(no)];
}

}  // namespace

void SoundManager::Describe(eng::Fields<SoundManager>& f) {
    f("m_SE", &SoundManager::m_SE)
     ("m_BGM", &SoundManager::m_BGM)
     ("MasVolSE", &SoundManager::MasVolSE)
     ("MasVolBGM", &SoundManager::MasVolBGM)
     ("FadeSpd", &SoundManager::FadeSpd);
}

void SoundManager::Start() {
    gameObject().scene().DontDestroyOnLoad(gameObject());
    m_AudioSource.clear();
    // The order of the components decides the roles: the first audio source found plays effects,
    // the second music.
    for (const auto& c : gameObject().components())
        if (auto* source = dynamic_cast<eng::AudioSource*>(c.get())) m_AudioSource.push_back(source);
    if (m_AudioSource.size() <= kBGMSource)
        eng::Log::Error("SoundManager: needs two audio sources (effects, music), has " +
                        std::to_string(m_AudioSource.size()));
}

eng::AudioSource* SoundManager::Source(size_t index) const {
    return index < m_AudioSource.size() ? m_AudioSource[index] : nullptr;
}

void SoundManager::playSE(int32_t no) {
    eng::AudioSource* source = Source(kSESource);
    const auto* clip = At(m_SE, no);
    if (!source || !clip) {
        eng::Log::Error("SoundManager: no effect " + std::to_string(no));
        return;
    }
    source->PlayOneShot(*clip);
}

void SoundManager::playBGM(int32_t no, bool nLoop) {
    eng::AudioSource* source = Source(kBGMSource);
    const auto* clip = At(m_BGM, no);
    if (!source || !clip) {
        eng::Log::Error("SoundManager: no music " + std::to_string(no));
        return;
    }
    // Volume and FadeState are left alone, so a piece started after a finished fade-out stays
    // silent until setFadeIn or SetBGMVol raises the volume.
    source->clip = *clip;
    source->loop = nLoop;
    source->Play();
}

// A fade of no length ends at once instead of dividing by zero.
void SoundManager::setFadeIn(float time) {
    eng::AudioSource* source = Source(kBGMSource);
    if (!source) return;
    FadeState = kFadingIn;
    if (time > 0.0f) {
        source->SetVolume(0.0f);
        // A master volume of 0.8 over 2 seconds gives 0.4 per second, which is 0.008 in a fixed
        // step of 0.02 seconds.
        FadeSpd = MasVolBGM / time;
    } else {
        source->SetVolume(MasVolBGM);
        FadeSpd = 0.0f;
    }
}

void SoundManager::setFadeOut(float time) {
    eng::AudioSource* source = Source(kBGMSource);
    if (!source) return;
    FadeState = kFadingOut;
    if (time > 0.0f) {
        FadeSpd = MasVolBGM / time;
    } else {
        source->SetVolume(0.0f);
        FadeSpd = 0.0f;
    }
}

void SoundManager::changeBGMSpd(float nSpd) {
    if (eng::AudioSource* source = Source(kBGMSource)) source->SetPitch(nSpd);
}

void SoundManager::SetSEVol(float nVol) {
    MasVolSE = nVol;
    if (eng::AudioSource* source = Source(kSESource)) source->SetVolume(nVol);
}

// During a fade-in this jumps to the goal and so ends it; while FadeState is kFadingOut,
// FixedUpdate lowers the new volume again.
void SoundManager::SetBGMVol(float nVol) {
    MasVolBGM = nVol;
    if (eng::AudioSource* source = Source(kBGMSource)) source->SetVolume(nVol);
}

void SoundManager::FixedUpdate() {
    eng::AudioSource* source = Source(kBGMSource);
    if (!source) return;
    const float step = FadeSpd * eng::Time::fixedDeltaTime();
    const float volume = source->volume();
    // The fade state stays after the fade has ended; the tests below then fail.
    if (FadeState == kFadingOut) {
        if (volume > 0.0f) source->SetVolume(volume - step);
    } else if (FadeState == kFadingIn) {
        if (volume < MasVolBGM) source->SetVolume(volume + step);
    }
}

}  // namespace game
