/*
 * Keeps the clock and state of a particle effect. Play resets the clock, Update advances it, and
 * Stop records when emission ended so that Update can let the last particles live out their time
 * before playing_ drops. Clear ends the effect at once but keeps the play count and position.
 */
#include "engine/components/ParticleSystem.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"

namespace eng {

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
    f("duration", &ParticleSystem::duration)("loop", &ParticleSystem::loop)("playOnAwake", &ParticleSystem::playOnAwake)(
        "startLifetime", &ParticleSystem::startLifetime)("startSpeed", &ParticleSystem::startSpeed)(
        "startSize", &ParticleSystem::startSize)("startColor", &ParticleSystem::startColor)(
        "emissionRate", &ParticleSystem::emissionRate)("maxParticles", &ParticleSystem::maxParticles);
}

template <class Action>
void ParticleSystem::ForEach(bool withChildren, Action action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    std::vector<ParticleSystem*> all;
    gameObject().GetComponentsInChildren<ParticleSystem>(all, true);
    for (ParticleSystem* p : all) action(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.playing_ = true;
        p.stopped_ = false;
        p.time_ = 0.0f;
        p.playPosition_ = p.transform().position();
        // Restarts count too, so a reader can notice a new Play while the effect is still playing.
        ++p.playCount_;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // A second Stop must not move stopTime_, or the effect would last longer.
        if (!p.playing_ || p.stopped_) return;
        p.stopped_ = true;
        p.stopTime_ = p.time_;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.playing_ = false;
        p.stopped_ = false;
        p.time_ = 0.0f;
    });
}

void ParticleSystem::OnEnable() {
    // Only this effect starts; others below have their own OnEnable.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Clear(false); }

void ParticleSystem::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    if (loop && !stopped_) return;
    float emissionEnd = stopped_ ? stopTime_ : duration;
    if (!loop) emissionEnd = std::min(emissionEnd, duration);
    // Stopped at 2 s with a lifetime of 5, the effect ends at 7. Without looping, a Stop at 8
    // after a duration of 5 still ends it at 10.
    if (time_ >= emissionEnd + startLifetime) playing_ = false;
}

}  // namespace eng
