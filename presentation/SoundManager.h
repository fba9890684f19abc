#pragma once
// Sound effects and music through two audio sources of one object: source 0 plays
// overlapping effects, source 1 one music piece at a time, with fades and tempo.
// Clip numbers are those of Constants::Sound.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace eng {
class AudioSource;
}

namespace game {

class SoundManager : public eng::ComponentOf<SoundManager> {
public:
    static constexpr const char* kTypeName = "SoundManager";
    static void Describe(eng::Fields<SoundManager>& f);

    enum FadeStates : int32_t { kNoFade = 0, kFadingIn = 1, kFadingOut = 2 };
    static constexpr size_t kSESource = 0;
    static constexpr size_t kBGMSource = 1;

    std::vector<std::shared_ptr<eng::AudioClip>> m_SE;   // by Constants::Sound::SE number
    std::vector<std::shared_ptr<eng::AudioClip>> m_BGM;  // by Constants::Sound::BGM number
    std::vector<eng::AudioSource*> m_AudioSource;        // the object's sources, fetched at start
    float MasVolSE = 1.0f;   // master effect volume, 0..1
    float MasVolBGM = 1.0f;  // master music volume, 0..1; where a fade-in ends
    float FadeSpd = 0.02f;   // volume per second of the running fade
    int32_t FadeState = kNoFade;

    void Start() override;
    void FixedUpdate() override;

    void playSE(int32_t no);
    void playBGM(int32_t no, bool nLoop);
    // Fades the music in from silence over `time` seconds.
    void setFadeIn(float time);
    // Fades the music out over `time` seconds, from its current volume.
    void setFadeOut(float time);
    void changeBGMSpd(float nSpd);
    void SetSEVol(float nVol);
    void SetBGMVol(float nVol);

private:
    eng::AudioSource* Source(size_t index) const;
};

}  // namespace game
