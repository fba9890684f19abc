#pragma once
// The sound of the machine itself, played from what the physics did: a click for a
// ball striking a ball, a knock for a ball landing on the field or a part, the
// shooter's shot and the drop of balls into a get area. The harder the contact, the
// louder; a voice budget keeps a full field to a busy clatter under the music.
// The simulation never waits on this: it reads the physics' record of the last step
// and the playfield's record of its shots and drops.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace eng {
class AudioSource;
struct ContactImpact;
}  // namespace eng

namespace game {

class MainManager;
class SoundManager;

class PhysicalSounds : public eng::ComponentOf<PhysicalSounds> {
public:
    static constexpr const char* kTypeName = "PhysicalSounds";
    static void Describe(eng::Fields<PhysicalSounds>& f);

    enum class Kind { BallHit, FieldHit, Shot, Drop, Count };

    std::shared_ptr<eng::AudioClip> clipBallHit, clipFieldHit, clipShot, clipDrop;
    SoundManager* soundManager = nullptr;  // its effect volume is the player's
    MainManager* mm = nullptr;             // keeps the playfield's shots and drops
    float minImpulse = 0.06f;   // mass × units/s: softer contacts (a pile settling) make no sound
    float fullImpulse = 0.8f;   // mass × units/s: a contact this hard plays at full level
    float level = 0.45f;        // of the effect volume: under the music and the game's own effects
    int32_t maxVoices = 8;      // contact sounds ringing at once (the shot and the drop have two more)
    int32_t maxPerStep = 1;     // new contact sounds in one fixed step

    void Start() override;
    void FixedUpdate() override;

    // Which sound a contact makes: a ball on a ball, else a ball on anything else;
    // none without a ball.
    static bool KindOf(const eng::ContactImpact& impact, Kind& kind);
    // Level 0..1 of a contact, a shot or a drop of `impulse` for the fields above.
    float LevelOf(float impulse) const;
    int32_t voicesRinging() const;
    int64_t played(Kind kind) const { return played_[static_cast<size_t>(kind)]; }

private:
    static constexpr size_t kVoiceSlots = 32;
    static constexpr int32_t kMomentVoices = 2;
    bool Play(Kind kind, float volume);
    const std::shared_ptr<eng::AudioClip>& ClipOf(Kind kind) const;

    eng::AudioSource* source_ = nullptr;
    std::array<double, kVoiceSlots> voiceEnds_{};  // game seconds when each ringing sound ends
    std::array<int64_t, static_cast<size_t>(Kind::Count)> played_{};
    double now_ = 0.0;
    int32_t startedThisStep_ = 0;
    uint64_t momentsRead_ = 0;  // cursor into the playfield's moments
};

}  // namespace game
