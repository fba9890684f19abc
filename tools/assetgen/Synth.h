#pragma once
// A tiny offline synthesiser: notes and drum hits mixed into one mono buffer. A
// looping buffer wraps every tail that runs past its end round to its start, so
// that the loop joins without a click or a gap.
#include <cstdint>
#include <vector>

namespace assetgen {

enum class Wave { Sine, Triangle, Saw, Square, Bell, Pluck, Pad, Brass };

struct Envelope {
    float attack = 0.005f;  // seconds
    float decay = 0.1f;     // seconds
    float sustain = 0.7f;   // level 0..1
    float release = 0.12f;  // seconds
};

class Synth {
public:
    Synth(int sampleRate, float seconds, bool loop);

    int sampleRate() const { return sampleRate_; }
    float seconds() const { return static_cast<float>(buffer_.size()) / static_cast<float>(sampleRate_); }

    // A note of `held` seconds (plus its release) at `hz`.
    void Note(float start, float held, float hz, Wave wave, const Envelope& env, float gain, float vibrato = 0.0f);
    // Pitch sliding exponentially from `fromHz` to `toHz` over the note.
    void Sweep(float start, float held, float fromHz, float toHz, Wave wave, const Envelope& env, float gain);
    void Kick(float start, float gain);
    void Snare(float start, float gain);
    void HiHat(float start, float gain, bool open = false);
    void Crash(float start, float gain);

    static float MidiToHz(float midi);

    // Peak-normalised to `peak` (0..1) with soft clipping, as 16-bit samples.
    std::vector<int16_t> Render(float peak = 0.89f) const;

private:
    void Add(int64_t index, float value);
    float Noise();

    int sampleRate_;
    bool loop_;
    std::vector<float> buffer_;
    uint32_t noiseState_ = 0x9E3779B9u;
};

}  // namespace assetgen
