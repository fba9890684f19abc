/*
 * Composes sound effects, physics noises and music as notes on a Synth and writes each as a mono
 * WAV. Tables drive the work: an Effect carries a function that plays its notes, while a Piece
 * carries chords and step patterns that Compose turns into notes bar by bar. Generate makes a
 * fresh Synth of the right length for each entry, has it filled, and passes it to Write, which
 * renders, saves and records it. The names in the tables become file names. Random melody notes
 * start from a fixed seed, so the same tables give the same notes on every run.
 */
#include "tools/assetgen/SoundAssets.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {
namespace {

constexpr int kRate = 32000;

// The resource is recorded only after a successful save. A failure is reported to `out` and the
// caller goes on with the next sound.
void Write(AssetOutput& out, const Synth& synth, const std::string& resource) {
    eng::WavFile wav;
    wav.sampleRate = synth.sampleRate();
    wav.channels = 1;
    wav.samples = synth.Render();
    if (wav.Save(out.PathFor(resource, ".wav"))) out.Record(resource, ".wav");
    else out.Fail("cannot write " + resource + ".wav");
}

// Pitches in this file are MIDI numbers, so adding 12 raises a note by an octave.
float Hz(float midi) { return Synth::MidiToHz(midi); }

// ---------------------------------------------------------------- effects

const Envelope kBlip{0.002f, 0.05f, 0.4f, 0.08f};
const Envelope kChime{0.002f, 0.3f, 0.3f, 0.5f};
const Envelope kStab{0.01f, 0.15f, 0.75f, 0.25f};
const Envelope kSwell{0.4f, 0.3f, 0.8f, 0.6f};

// Plays the notes one after another, `step` seconds apart, and holds the final one for `last`. The
// final note starts at start + step × (count − 1), and the effects below place their crash, kick
// and pad at that moment by hand: 0.7 + 0.14 × 4 = 1.26 in GO_JPC_JP. Change a start, a step or
// the number of notes and those times must follow.
void Fanfare(Synth& s, float start, const std::vector<float>& notes, float step, float last, float gain) {
    for (size_t i = 0; i < notes.size(); ++i) {
        const bool final = i + 1 == notes.size();
        // Inner notes sound for 80% of the step, which leaves a short gap so that repeated attacks
        // stay distinct.
        const float held = final ? last : step * 0.8f;
        s.Note(start + step * static_cast<float>(i), held, Hz(notes[i]), Wave::Brass, kStab, gain, final ? 0.006f : 0.0f);
        // A quieter second voice doubles the tune an octave lower.
        s.Note(start + step * static_cast<float>(i), held, Hz(notes[i] - 12), Wave::Saw, kStab, gain * 0.35f);
    }
}

struct Effect {
    const char* name;
    // Length of the Synth that `compose` plays into, so the notes have to be planned within it. In
    // GO_JPC_JP the held notes end at 1.26 + 1.6 = 2.86 of 3.2 seconds, leaving time for them to
    // fade.
    float seconds;
    std::function<void(Synth&)> compose;
};

// Built on the first call and kept, so the returned reference stays valid. The spelling of a name
// is part of its resource path.
const std::vector<Effect>& Effects() {
    static const std::vector<Effect> effects = {
        {"GET_NOMAL", 0.35f,
         [](Synth& s) {
             s.Note(0.0f, 0.04f, Hz(83), Wave::Square, kBlip, 0.35f);
             s.Note(0.05f, 0.12f, Hz(88), Wave::Square, kBlip, 0.35f);
             // The bell doubles the second note an octave up, 88 + 12 = 100.
             s.Note(0.05f, 0.12f, Hz(100), Wave::Bell, kChime, 0.2f);
         }},
        {"GET_ColorBall", 0.9f,
         [](Synth& s) {
             const float notes[] = {84, 88, 91, 96, 100};
             for (int i = 0; i < 5; ++i) s.Note(0.055f * static_cast<float>(i), 0.08f, Hz(notes[i]), Wave::Bell, kChime, 0.3f);
             // Carries the run on: its notes are 0.055 apart, so a sixth would fall at 0.275.
             s.Note(0.28f, 0.2f, Hz(103), Wave::Sine, kChime, 0.15f);
         }},
        {"GO_JPC", 1.8f,
         [](Synth& s) {
             // Climbs two octaves, 52 to 76, and ends at 0.7, just before the chord, crash and
             // kick at 0.75.
             s.Sweep(0.0f, 0.7f, Hz(52), Hz(76), Wave::Saw, kStab, 0.35f);
             for (int i = 0; i < 4; ++i) s.Snare(0.5f + 0.06f * static_cast<float>(i), 0.3f + 0.1f * static_cast<float>(i));
             for (float n : {69.0f, 73.0f, 76.0f, 81.0f}) s.Note(0.75f, 0.7f, Hz(n), Wave::Brass, kStab, 0.25f, 0.005f);
             s.Crash(0.75f, 0.5f);
             s.Kick(0.75f, 0.8f);
         }},
        {"GO_JPC_WIN", 1.7f,
         [](Synth& s) {
             Fanfare(s, 0.0f, {72, 76, 79, 84}, 0.12f, 0.9f, 0.3f);
             // Enters with the fanfare's last note, 0.12 × 3 = 0.36.
             s.Note(0.36f, 1.0f, Hz(60), Wave::Pad, kSwell, 0.25f);
             s.Kick(0.36f, 0.6f);
         }},
        {"GO_JPC_BLOCK", 1.0f,
         [](Synth& s) {
             s.Kick(0.0f, 1.0f);
             s.Snare(0.0f, 0.4f);
             s.Note(0.05f, 0.18f, Hz(62), Wave::Square, kStab, 0.25f);
             s.Note(0.27f, 0.4f, Hz(57), Wave::Square, kStab, 0.25f);
             // Lies an octave under the second, lower square note, weighting the fall from 62 to
             // 57.
             s.Note(0.27f, 0.4f, Hz(45), Wave::Triangle, kStab, 0.35f);
         }},
        {"GO_JPC_JP", 3.2f,
         [](Synth& s) {
             // A roll that swells from gain 0.15 to 0.6 and has its last stroke at 0.6, before the
             // fanfare begins at 0.7.
             for (int i = 0; i < 16; ++i) s.Snare(0.04f * static_cast<float>(i), 0.15f + 0.03f * static_cast<float>(i));
             Fanfare(s, 0.7f, {67, 72, 76, 79, 84}, 0.14f, 1.6f, 0.3f);
             for (float n : {48.0f, 55.0f, 64.0f}) s.Note(1.26f, 1.6f, Hz(n), Wave::Pad, kSwell, 0.22f);
             s.Crash(1.26f, 0.6f);
             s.Kick(1.26f, 0.9f);
         }},
        {"GO_JPC_SJPC", 2.4f,
         [](Synth& s) {
             s.Sweep(0.0f, 1.0f, Hz(40), Hz(88), Wave::Saw, kSwell, 0.3f);
             for (float n : {74.0f, 77.0f, 81.0f, 86.0f}) s.Note(1.0f, 1.0f, Hz(n), Wave::Brass, kStab, 0.22f, 0.012f);
             s.Crash(1.0f, 0.5f);
             s.Kick(1.0f, 0.8f);
         }},
        {"GO_SJPC_SJP", 3.4f,
         [](Synth& s) {
             for (int i = 0; i < 20; ++i) s.Snare(0.035f * static_cast<float>(i), 0.12f + 0.03f * static_cast<float>(i));
             // The last of six notes starts at 0.75 + 0.13 × 5 = 1.4, where the pad, crash and
             // kick come in.
             Fanfare(s, 0.75f, {62, 69, 74, 78, 81, 86}, 0.13f, 1.8f, 0.3f);
             for (float n : {50.0f, 57.0f, 66.0f}) s.Note(1.4f, 1.8f, Hz(n), Wave::Pad, kSwell, 0.22f);
             s.Crash(1.4f, 0.7f);
             s.Kick(1.4f, 1.0f);
         }},
        {"GO_SJPC_EXJPC", 2.9f,
         [](Synth& s) {
             // Two sweeps an octave apart climb three octaves together and end at 1.2, exactly
             // where the chord strikes.
             s.Sweep(0.0f, 1.2f, Hz(28), Hz(64), Wave::Saw, kSwell, 0.4f);
             s.Sweep(0.0f, 1.2f, Hz(40), Hz(76), Wave::Square, kSwell, 0.15f);
             for (float n : {64.0f, 67.0f, 71.0f, 76.0f}) s.Note(1.2f, 1.2f, Hz(n), Wave::Brass, kStab, 0.22f, 0.01f);
             s.Note(1.2f, 1.2f, Hz(40), Wave::Triangle, kStab, 0.4f);
             s.Crash(1.2f, 0.7f);
             s.Kick(1.2f, 1.0f);
         }},
        {"GO_EXJPC_EXJP", 4.0f,
         [](Synth& s) {
             for (int i = 0; i < 24; ++i) s.Snare(0.033f * static_cast<float>(i), 0.1f + 0.03f * static_cast<float>(i));
             // The last of seven notes starts at 0.8 + 0.12 × 6 = 1.52, the time used by the lines
             // below.
             Fanfare(s, 0.8f, {63, 67, 70, 75, 79, 82, 87}, 0.12f, 2.0f, 0.3f);
             for (float n : {39.0f, 51.0f, 58.0f, 67.0f}) s.Note(1.52f, 2.0f, Hz(n), Wave::Pad, kSwell, 0.2f);
             s.Crash(1.52f, 0.8f);
             s.Kick(1.52f, 1.0f);
             s.Note(1.52f, 1.2f, Hz(99), Wave::Bell, kChime, 0.12f);
         }},
    };
    return effects;
}

// The machine's own noises, played by the physics: a ball against a ball, a ball
// against the field, the shooter's shot, a ball dropping into a get area. Short and
// dry, so that many at once sound like a pusher, not like a chord.
const std::vector<Effect>& PhysicalEffects() {
    // Static, so the lambdas can use these envelopes without capturing them. The table outlives
    // the call, and references to ordinary locals would dangle.
    static const Envelope knock{0.001f, 0.025f, 0.0f, 0.03f};
    static const Envelope thud{0.002f, 0.05f, 0.0f, 0.06f};
    static const std::vector<Effect> effects = {
        {"BallHit", 0.12f,
         [](Synth& s) {
             s.Note(0.0f, 0.02f, Hz(103), Wave::Bell, knock, 0.5f);
             s.Note(0.0f, 0.02f, Hz(110), Wave::Sine, knock, 0.25f);
             s.HiHat(0.0f, 0.25f);
         }},
        {"FieldHit", 0.22f,
         [](Synth& s) {
             s.Sweep(0.0f, 0.06f, Hz(64), Hz(52), Wave::Sine, thud, 0.7f);
             s.Note(0.0f, 0.02f, Hz(91), Wave::Bell, knock, 0.2f);
             s.HiHat(0.0f, 0.15f);
         }},
        {"Shot", 0.3f,
         [](Synth& s) {
             s.Sweep(0.0f, 0.08f, Hz(55), Hz(79), Wave::Square, thud, 0.25f);
             s.Snare(0.0f, 0.35f);
         }},
        {"Drop", 0.4f,
         [](Synth& s) {
             s.Note(0.0f, 0.05f, Hz(96), Wave::Bell, knock, 0.35f);
             s.Note(0.07f, 0.08f, Hz(89), Wave::Bell, thud, 0.35f);
             // Starts with the second bell note, so the low fall and the lower bell are heard as
             // one impact.
             s.Sweep(0.07f, 0.1f, Hz(50), Hz(40), Wave::Sine, thud, 0.6f);
         }},
    };
    return effects;
}

// ---------------------------------------------------------------- music

// A chord as semitone offsets from the key's root.
using Chord = std::array<int, 3>;

struct Piece {
    const char* name;
    float bpm;
    int root;                   // MIDI note of the key's tonic (around middle C)
    // Must not be empty, since Compose takes the bar number modulo its size. Four chords over 16
    // bars are played four times.
    std::vector<Chord> chords;  // one per bar, repeated
    int bars;
    // Compose reads steps 0 to 15 of each pattern without checking its length, so all five strings
    // need exactly 16 characters.
    const char* kick;   // sixteenth-step patterns of one bar: 'x' hit, '.' rest
    const char* snare;
    const char* hat;
    const char* bass;   // 'x' root, 'o' octave, 'f' fifth, '.' rest
    const char* arp;    // 'x' next chord tone, '.' rest
    Wave lead;
    Wave arpWave;
    Wave chordWave;
    uint32_t seed;      // melody
};

// A chord {9, 12, 16} on root 65 means the notes 74, 77 and 81.
const std::vector<Piece>& Pieces() {
    // Minor keys use chords on their own root (0 = i); offsets count from the tonic.
    static const std::vector<Piece> pieces = {
        {"NOMAL", 104, 65, {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}}, 16,
         "x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "x.....x.o.....f.", "..x...x...x...x.",
         Wave::Bell, Wave::Pluck, Wave::Pad, 11},
        {"JPC", 132, 57, {{0, 3, 7}, {8, 12, 15}, {10, 14, 17}, {0, 3, 7}}, 16,
         "x...x...x...x...", "....x.......x...", "xxxxxxxxxxxxxxxx", "x.xox.xox.xox.xo", "x.x.x.x.x.x.x.x.",
         Wave::Square, Wave::Saw, Wave::Pad, 23},
        {"SJPC", 144, 62, {{0, 3, 7}, {5, 8, 12}, {10, 14, 17}, {3, 7, 10}}, 16,
         "x...x...x...x.x.", "....x.......x...", "x.xxx.xxx.xxx.xx", "xoxoxoxoxoxoxoxo", "xxxxxxxxxxxxxxxx",
         Wave::Brass, Wave::Saw, Wave::Pad, 37},
        {"EXJPC", 156, 64, {{0, 3, 7}, {8, 12, 15}, {5, 8, 12}, {7, 11, 14}}, 16,
         "x.x.x...x.x.x.x.", "....x.......x..x", "xxxxxxxxxxxxxxxx", "xxoxxxoxxxoxxxox", "xxxxxxxxxxxxxxxx",
         Wave::Brass, Wave::Square, Wave::Saw, 41},
        {"JPCWinPay", 120, 60, {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}}, 8,
         "x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "x...o...x...f...", "x.x.x.x.x.x.x.x.",
         Wave::Bell, Wave::Pluck, Wave::Pad, 53},
        {"JPWinPay", 128, 62, {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}}, 16,
         "x...x...x...x...", "....x.......x...", "x.x.x.x.x.x.x.x.", "x.o.x.o.x.o.x.o.", "x.xxx.xxx.xxx.xx",
         Wave::Brass, Wave::Bell, Wave::Pad, 61},
        {"EXJPWinPay", 136, 63, {{0, 4, 7}, {9, 12, 16}, {2, 5, 9}, {7, 11, 14}}, 16,
         "x...x...x...x...", "....x..x....x...", "xxxxxxxxxxxxxxxx", "x.oxx.oxx.oxx.ox", "xxxxxxxxxxxxxxxx",
         Wave::Brass, Wave::Bell, Wave::Saw, 71},
        {"JPWinAni", 120, 58, {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}}, 4,
         "x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "x.......x.......", "x.x.x.x.x.x.x.x.",
         Wave::Brass, Wave::Bell, Wave::Pad, 83},
    };
    return pieces;
}

// A linear congruential generator; unsigned overflow is its intended modulus. The low bits of such
// a generator repeat after short periods, so they are shifted out before callers take a remainder.
uint32_t NextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

void Compose(Synth& s, const Piece& p) {
    // One step is a sixteenth note: at 120 bpm a beat lasts 0.5, a step 0.125 and a bar 2 seconds.
    const float beat = 60.0f / p.bpm, step = beat / 4.0f, bar = beat * 4.0f;
    const Envelope bassEnv{0.005f, 0.08f, 0.8f, 0.06f};
    const Envelope arpEnv{0.003f, 0.12f, 0.35f, 0.1f};
    const Envelope chordEnv{0.05f, 0.4f, 0.6f, 0.3f};
    const Envelope leadEnv{0.01f, 0.2f, 0.6f, 0.18f};
    // One generator runs through the whole piece, so later phrases draw new pitches.
    uint32_t random = p.seed;
    for (int b = 0; b < p.bars; ++b) {
        const Chord& chord = p.chords[static_cast<size_t>(b) % p.chords.size()];
        const float t0 = static_cast<float>(b) * bar;
        // Drums, with a fill in the last bar of every four.
        for (int k = 0; k < 16; ++k) {
            const float t = t0 + static_cast<float>(k) * step;
            if (p.kick[k] == 'x') s.Kick(t, 0.9f);
            // The fill adds strokes on steps 12 and 14. A step that is also in the pattern still
            // gets a single stroke.
            if (p.snare[k] == 'x' || (b % 4 == 3 && k >= 12 && k % 2 == 0)) s.Snare(t, 0.45f);
            // Hits on the beat are louder. The last argument is true only on step 14 of every
            // second bar.
            if (p.hat[k] == 'x') s.HiHat(t, k % 4 == 0 ? 0.35f : 0.22f, k == 14 && b % 2 == 1);
        }
        // Marks the start of each eight-bar section.
        if (b % 8 == 0) s.Crash(t0, 0.35f);
        // Bass.
        const int bassRoot = p.root - 24 + chord[0];
        for (int k = 0; k < 16; ++k) {
            const char c = p.bass[k];
            if (c == '.') continue;
            // The fifth is measured from the chord's own lowest tone. For root 57 and chord {8,
            // 12, 15}, bassRoot is 41, 'o' gives 53 and 'f' gives 48; other letters give the root.
            const int note = bassRoot + (c == 'o' ? 12 : c == 'f' ? chord[2] - chord[0] : 0);
            // Held longer than one step, so neighbouring sixteenths overlap and the line sounds
            // joined.
            s.Note(t0 + static_cast<float>(k) * step, step * 1.6f, Hz(static_cast<float>(note)), Wave::Triangle, bassEnv, 0.5f);
            s.Note(t0 + static_cast<float>(k) * step, step * 1.6f, Hz(static_cast<float>(note)), Wave::Saw, bassEnv, 0.1f);
        }
        // Held chord.
        for (int n : chord)
            s.Note(t0, bar * 0.95f, Hz(static_cast<float>(p.root + n - 12)), p.chordWave, chordEnv, 0.09f, 0.003f);
        // Arpeggio over the chord tones, up two octaves and back.
        int arpIndex = 0;
        for (int k = 0; k < 16; ++k) {
            // A rest does not advance arpIndex, so the figure continues with the next tone instead
            // of skipping one.
            if (p.arp[k] != 'x') continue;
            static constexpr int kOrder[] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
            // The order leaves out a second 0 at its end, so the wrap from 1 back to 0 repeats no
            // note.
            const int i = kOrder[arpIndex++ % 10];
            // i % 3 picks the chord tone and i / 3 the octave: i = 4 is the middle tone an octave
            // up.
            const int note = p.root + chord[static_cast<size_t>(i % 3)] + 12 * (i / 3);
            s.Note(t0 + static_cast<float>(k) * step, step * 0.7f, Hz(static_cast<float>(note)), p.arpWave, arpEnv, 0.1f);
        }
        // Lead: a phrase of chord and passing tones in the second half of each
        // eight-bar section, answered on the same rhythm.
        if (b % 8 >= 4 || p.bars <= 4) {
            // Pentatonic over the key: major, or minor when the piece opens on a minor chord.
            static constexpr int kMajor[] = {0, 2, 4, 7, 9, 12, 14, 16};
            static constexpr int kMinor[] = {0, 3, 5, 7, 10, 12, 15, 17};
            // The middle tone decides: {0, 3, 7} gives 3 and is minor, {0, 4, 7} gives 4 and is
            // major.
            const bool minor = p.chords[0][1] - p.chords[0][0] == 3;
            const int* kScale = minor ? kMinor : kMajor;
            // The bar number changes only the two lowest bits, which are read at step 0. All lead
            // bars of a piece therefore share their note starts, and only the first note's length
            // can differ.
            const uint32_t phrase = (p.seed * 2654435761u) ^ static_cast<uint32_t>(b % 4);
            for (int k = 0; k < 16; k += 2) {
                // Two bits per eighth note: both zero means a rest, except on step 0, which is
                // always played.
                if (((phrase >> k) & 3u) == 0u && k != 0) continue;
                // The bar opens on the chord's lowest tone, which ties the melody to the harmony;
                // later notes are drawn from the scale. Rests draw no random number, so changing
                // the rhythm also changes the pitches that follow.
                const int degree = k == 0 ? chord[0] + 12 : kScale[NextRandom(random) % 8];
                // Notes start at least two steps apart, so 1.5 steps leaves a gap while 3.5 rings
                // over the next eighth.
                const float held = ((phrase >> (k + 1)) & 1u) ? step * 3.5f : step * 1.5f;
                s.Note(t0 + static_cast<float>(k) * step, held, Hz(static_cast<float>(p.root + 12 + degree)), p.lead,
                       leadEnv, 0.16f, 0.004f);
            }
        }
    }
}

}  // namespace

void SoundAssets::Generate(AssetOutput& out) {
    for (const Effect& effect : Effects()) {
        Synth synth(kRate, effect.seconds, false);
        effect.compose(synth);
        Write(out, synth, std::string("Sound/SE/") + effect.name);
    }
    for (const Effect& effect : PhysicalEffects()) {
        Synth synth(kRate, effect.seconds, false);
        effect.compose(synth);
        Write(out, synth, std::string("Sound/Physical/") + effect.name);
    }
    for (const Piece& piece : Pieces()) {
        // Must agree with the bar length in Compose, four beats to the bar: 16 bars at 104 bpm
        // last about 36.9 seconds.
        const float seconds = static_cast<float>(piece.bars) * 4.0f * 60.0f / piece.bpm;
        // Music passes true as the last argument, where both kinds of effect pass false.
        Synth synth(kRate, seconds, true);
        Compose(synth, piece);
        Write(out, synth, std::string("Sound/BGM/") + piece.name);
    }
}

}  // namespace assetgen
