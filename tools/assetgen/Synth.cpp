/*
 * Builds sound in two stages: notes, sweeps and drum hits are summed as floats into one shared
 * buffer, then Render turns the sum into 16-bit samples. Every voice computes its samples from its
 * own time zero and passes them to Add, which alone decides what happens outside the buffer.
 * Voices may overlap and be added in any time order. The noise drums share one generator, though,
 * so adding or moving such a call changes the noise of those called after it. Gains matter only
 * relative to one another, because Render scales the whole mix to its loudest sample.
 */
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

constexpr float kTwoPi = 6.28318531f;
// A drum hit rises over this many seconds instead of jumping: an instant onset is a
// click, and one at a loop's start is the loop point's jump.
constexpr float kOnset = 0.002f;
// A one-shot effect fades out over its last this many seconds, so that a note still
// ringing when the clip ends does not end in a click.
constexpr float kEndFade = 0.025f;

float Onset(float t) { return std::min(1.0f, t / kOnset); }

// Level of a note at time t, where `held` is when the release starts. With attack 0.005, decay
// 0.1, sustain 0.7, release 0.12 and held 0.055, the level at 0.055 is 1 - 0.3 * 0.5 = 0.85;
// halfway through the release it is 0.85 * 0.25 = 0.2125.
float EnvelopeAt(const Envelope& e, float t, float held) {
    if (t < 0.0f) return 0.0f;
    auto sustained = [&e](float u) {
        // The floor on the divisor lets an envelope have a zero attack or decay.
        if (u < e.attack) return u / std::max(e.attack, 1e-5f);
        const float d = u - e.attack;
        if (d < e.decay) return 1.0f - (1.0f - e.sustain) * d / std::max(e.decay, 1e-5f);
        return e.sustain;
    };
    if (t < held) return sustained(t);
    const float r = (t - held) / std::max(e.release, 1e-5f);
    // The release starts from the level reached at `held`, not from the sustain level, so a note
    // let go during its attack or decay does not jump.
    return r >= 1.0f ? 0.0f : sustained(held) * (1.0f - r) * (1.0f - r);
}

// One sample of `wave` at phase `p` (cycles) and note time `t`.
float Oscillator(Wave wave, float p, float t) {
    // Only the fraction of the cycle counts, so callers can let the phase grow for the whole note.
    const float x = p - std::floor(p);
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * x);
        case Wave::Triangle: return 4.0f * std::fabs(x - 0.5f) - 1.0f;
        case Wave::Saw: {
            // A few harmonics: bright but without the aliasing of a naive ramp.
            float s = 0.0f;
            for (int h = 1; h <= 7; ++h) s += std::sin(kTwoPi * x * static_cast<float>(h)) / static_cast<float>(h);
            return s * 0.6f;
        }
        case Wave::Square: {
            float s = 0.0f;
            // Odd harmonics alone, each at 1/h, give the square's hollow tone.
            for (int h = 1; h <= 9; h += 2) s += std::sin(kTwoPi * x * static_cast<float>(h)) / static_cast<float>(h);
            return s * 0.8f;
        }
        case Wave::Bell: {
            // Two-operator FM with a decaying index: a glassy bell.
            const float index = 2.5f * std::exp(-t * 6.0f) + 0.3f;
            return std::sin(kTwoPi * x + index * std::sin(kTwoPi * x * 3.5f));
        }
        case Wave::Pluck: {
            // The overtones fade faster than the fundamental: after 0.1 s they are at about 37%,
            // leaving nearly a plain sine.
            const float bright = std::exp(-t * 10.0f);
            return std::sin(kTwoPi * x) + bright * 0.5f * std::sin(kTwoPi * x * 2.0f) +
                   bright * 0.25f * std::sin(kTwoPi * x * 3.0f);
        }
        case Wave::Pad:
            return 0.5f * std::sin(kTwoPi * x) + 0.3f * std::sin(kTwoPi * x * 2.0f + 0.3f) +
                   0.15f * std::sin(kTwoPi * x * 3.0f);
        case Wave::Brass: {
            // The modulation grows to its full depth in 1/14 s, about 71 ms, so the tone brightens
            // as it starts.
            const float index = 1.6f * std::min(1.0f, t * 14.0f);
            return std::sin(kTwoPi * x + index * std::sin(kTwoPi * x));
        }
    }
    return 0.0f;
}

}  // namespace

Synth::Synth(int sampleRate, float seconds, bool loop)
    : sampleRate_(sampleRate), loop_(loop), buffer_(static_cast<size_t>(seconds * static_cast<float>(sampleRate)), 0.0f) {}

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880 Hz; fractions of a step work too.
float Synth::MidiToHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

void Synth::Add(int64_t index, float value) {
    const auto n = static_cast<int64_t>(buffer_.size());
    if (n == 0) return;
    // C++ remainders keep the sign of the dividend, hence the second step: with n = 100, index 105
    // becomes 5 and -3 becomes 97. Without looping, samples outside the buffer are dropped.
    if (loop_) index = ((index % n) + n) % n;
    else if (index < 0 || index >= n) return;
    buffer_[static_cast<size_t>(index)] += value;
}

// Xorshift noise from -1 to 1. The state must never be zero, or it would stay zero; the fixed seed
// makes every run give the same samples.
float Synth::Noise() {
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

void Synth::Note(float start, float held, float hz, Wave wave, const Envelope& env, float gain, float vibrato) {
    const float length = held + env.release;
    const auto first = static_cast<int64_t>(start * static_cast<float>(sampleRate_));
    const auto count = static_cast<int64_t>(length * static_cast<float>(sampleRate_));
    const float dt = 1.0f / static_cast<float>(sampleRate_);
    float phase = 0.0f;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        // `vibrato` is a fraction of the pitch: 0.01 at 440 Hz swings 4.4 Hz each way, 5.5 times a
        // second, growing to full depth over the first third of a second.
        const float wobble = vibrato > 0.0f ? 1.0f + vibrato * std::sin(kTwoPi * 5.5f * t) * std::min(1.0f, t * 3.0f) : 1.0f;
        // Summing the phase step by step keeps the wave continuous while the pitch moves;
        // computing it as hz * t would make it jump.
        phase += hz * wobble * dt;
        Add(first + i, Oscillator(wave, phase, t) * EnvelopeAt(env, t, held) * gain);
    }
}

void Synth::Sweep(float start, float held, float fromHz, float toHz, Wave wave, const Envelope& env, float gain) {
    const float length = held + env.release;
    const auto first = static_cast<int64_t>(start * static_cast<float>(sampleRate_));
    const auto count = static_cast<int64_t>(length * static_cast<float>(sampleRate_));
    const float dt = 1.0f / static_cast<float>(sampleRate_);
    float phase = 0.0f;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        // Stays at 1 after `held`, so the release rings at toHz.
        const float k = std::min(1.0f, t / std::max(held, 1e-4f));
        // Equal times give equal ratios: from 200 to 800 Hz, the halfway pitch is 400. Both
        // frequencies must be above zero.
        phase += fromHz * std::pow(toHz / fromHz, k) * dt;
        Add(first + i, Oscillator(wave, phase, t) * EnvelopeAt(env, t, held) * gain);
    }
}

void Synth::Kick(float start, float gain) {
    const auto first = static_cast<int64_t>(start * static_cast<float>(sampleRate_));
    const auto count = static_cast<int64_t>(0.35f * static_cast<float>(sampleRate_));
    const float dt = 1.0f / static_cast<float>(sampleRate_);
    float phase = 0.0f;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        // The pitch drops from 155 Hz towards 45 Hz, which gives the thump.
        phase += (45.0f + 110.0f * std::exp(-t * 30.0f)) * dt;
        const float click = t < 0.004f ? (1.0f - t / 0.004f) * 0.4f : 0.0f;
        Add(first + i, (std::sin(kTwoPi * phase) * std::exp(-t * 9.0f) + click) * Onset(t) * gain);
    }
}

void Synth::Snare(float start, float gain) {
    const auto first = static_cast<int64_t>(start * static_cast<float>(sampleRate_));
    const auto count = static_cast<int64_t>(0.25f * static_cast<float>(sampleRate_));
    const float dt = 1.0f / static_cast<float>(sampleRate_);
    float last = 0.0f;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        const float n = Noise();
        const float bright = n - last * 0.6f;  // tilt the noise upwards
        last = n;
        // The pitch is constant here, so t gives the phase directly. This tone dies faster than
        // the noise, leaving a rattle.
        const float body = std::sin(kTwoPi * 185.0f * t) * std::exp(-t * 30.0f);
        Add(first + i, (bright * 0.7f * std::exp(-t * 18.0f) + body * 0.6f) * Onset(t) * gain);
    }
}

void Synth::HiHat(float start, float gain, bool open) {
    const auto first = static_cast<int64_t>(start * static_cast<float>(sampleRate_));
    const float decay = open ? 9.0f : 60.0f;
    // The length follows the decay: a closed hat is below 1% after 0.08 s, an open one below 3%
    // after 0.4 s.
    const auto count = static_cast<int64_t>((open ? 0.4f : 0.08f) * static_cast<float>(sampleRate_));
    const float dt = 1.0f / static_cast<float>(sampleRate_);
    float last = 0.0f;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        const float n = Noise();
        const float high = n - last;  // a first difference keeps only the hiss
        last = n;
        Add(first + i, high * 0.5f * std::exp(-t * decay) * Onset(t) * gain);
    }
}

void Synth::Crash(float start, float gain) {
    const auto first = static_cast<int64_t>(start * static_cast<float>(sampleRate_));
    const auto count = static_cast<int64_t>(1.6f * static_cast<float>(sampleRate_));
    const float dt = 1.0f / static_cast<float>(sampleRate_);
    float last = 0.0f;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        const float n = Noise();
        // Subtracting less than the hi-hat does keeps some of the lower noise, for a fuller wash.
        const float high = n - last * 0.8f;
        last = n;
        Add(first + i, high * 0.45f * std::exp(-t * 2.6f) * Onset(t) * gain);
    }
}

std::vector<int16_t> Synth::Render(float peak) const {
    // Bring the loudest moment to a level where the soft clip only rounds it off.
    float maxAbs = 1e-6f;
    // Starting from a tiny value rather than zero keeps a silent buffer from dividing by zero.
    for (float v : buffer_) maxAbs = std::max(maxAbs, std::fabs(v));
    const float drive = 1.1f / maxAbs;
    // The loudest sample becomes tanh(1.1), about 0.80, and this factor brings it to exactly
    // `peak`. A sample half as loud lands at about 0.56 for a peak of 0.89, so quiet parts gain a
    // little.
    const float norm = peak / std::tanh(1.1f);
    std::vector<int16_t> out(buffer_.size());
    // A loop gets no fade, since it would leave a dip at the join. A clip shorter than the fade
    // uses its whole length.
    const auto fade = loop_ ? 0 : std::min(buffer_.size(), static_cast<size_t>(kEndFade * static_cast<float>(sampleRate_)));
    for (size_t i = 0; i < buffer_.size(); ++i) {
        float v = std::tanh(buffer_[i] * drive) * norm;
        // `left` is 0 on the last sample, which therefore ends at exactly zero.
        if (const size_t left = buffer_.size() - 1 - i; left < fade)
            v *= 0.5f - 0.5f * std::cos(kTwoPi * 0.5f * static_cast<float>(left) / static_cast<float>(fade));
        // The clamp keeps a `peak` above 1 from overflowing 16 bits.
        out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    return out;
}

}  // namespace assetgen
