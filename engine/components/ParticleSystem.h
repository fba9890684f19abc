#pragma once
// A particle effect. Headless it keeps only its timing: emission runs for
// `duration` seconds of game time from Play (for ever when looping) and the effect
// counts as playing until the last particle emitted could have died. A renderer
// draws from the same state: where it was played, for how long, with what looks.
#include <cstdint>

#include "engine/Object.h"

namespace eng {

class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    static constexpr const char* kTypeName = "ParticleSystem";
    static void Describe(Fields<ParticleSystem>& f);

    float duration = 5.0f;        // seconds of emission per cycle
    bool loop = true;
    bool playOnAwake = true;      // plays each time the object becomes active
    float startLifetime = 5.0f;   // seconds a particle lives
    float startSpeed = 5.0f;      // units per second
    float startSize = 1.0f;       // units
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    float emissionRate = 10.0f;   // particles per second
    int32_t maxParticles = 1000;

    // Starts (or restarts) the effect at the object's current position; with
    // `withChildren` the effects below the object start too.
    void Play(bool withChildren = true);
    // Stops emitting; particles already out fade by themselves.
    void Stop(bool withChildren = true);
    // Stops and removes every particle at once.
    void Clear(bool withChildren = true);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && !stopped_ && (loop || time_ < duration); }
    float time() const { return time_; }  // seconds since Play
    int playCount() const { return playCount_; }
    Vec3 playPosition() const { return playPosition_; }  // world position at the last Play

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class Action>
    void ForEach(bool withChildren, Action action);

    bool playing_ = false;
    bool stopped_ = false;  // emission ended by Stop
    float time_ = 0.0f;
    float stopTime_ = 0.0f;
    int playCount_ = 0;
    Vec3 playPosition_{0.0f};
};

}  // namespace eng
