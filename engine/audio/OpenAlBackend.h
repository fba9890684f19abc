#pragma once
// Sound output through OpenAL Soft. Each audio source gets one voice for its clip
// while it plays; one-shots take free voices from a shared pool, so that several
// overlap. Clips are read from their WAV files the first time they sound. Volume,
// pitch, looping, mute and the listener's volume and pause are read from the
// sources at every Update.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/components/AudioBackend.h"

namespace eng {

class OpenAlBackend : public AudioBackend {
public:
    OpenAlBackend();
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    // Opens the default device; false (logged once) when there is none.
    bool Open();
    bool isOpen() const { return context_ != nullptr; }
    const std::string& deviceName() const { return deviceName_; }

    // Loads the clip's sound now (and fills in its length when the scene left it 0).
    bool Preload(AudioClip& clip);
    // Applies the sources' settings and frees finished voices; once per frame.
    void Update();
    // Voices sounding now (the sources' clips and their one-shots).
    int activeVoices() const;

    void Play(AudioSource& source, float offsetSeconds) override;
    void Stop(AudioSource& source) override;
    void Pause(AudioSource& source) override;
    void UnPause(AudioSource& source) override;
    void PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) override;
    void Release(AudioSource& source) override;

    static constexpr int kVoices = 48;

private:
    struct Voice {
        unsigned source = 0;
        AudioSource* owner = nullptr;
        bool oneShot = false;
        float volumeScale = 1.0f;
    };
    unsigned Buffer(const AudioClip& clip);
    Voice* MainVoice(AudioSource& source, bool create);
    Voice* FreeVoice();
    void Apply(Voice& v);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::string deviceName_;
    std::vector<Voice> voices_;
    struct ClipBuffer {
        unsigned buffer = 0;
        bool failed = false;
        std::string name;  // a clip freed and another made at its address is told apart by name
    };
    std::unordered_map<const AudioClip*, ClipBuffer> buffers_;
};

}  // namespace eng
