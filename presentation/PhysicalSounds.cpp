/*
 * Each fixed step turns the playfield's new shots and drops, and then the physics' contacts, into
 * one-shot clips. Both go through Play, which checks the budgets, with LevelOf giving the volume.
 * Ringing voices are not asked of the audio source: voiceEnds_ keeps their expected ends on the
 * clock now_, which FixedUpdate advances.
 */
#include "presentation/PhysicalSounds.h"

#include <algorithm>
#include <cmath>

#include "core/MainManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/components/AudioSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "playfield/Ball.h"
#include "presentation/SoundManager.h"

namespace game {

void PhysicalSounds::Describe(eng::Fields<PhysicalSounds>& f) {
    f("clipBallHit", &PhysicalSounds::clipBallHit)("clipFieldHit", &PhysicalSounds::clipFieldHit)(
        "clipShot", &PhysicalSounds::clipShot)("clipDrop", &PhysicalSounds::clipDrop)(
        "soundManager", &PhysicalSounds::soundManager)("mm", &PhysicalSounds::mm)("minImpulse", &PhysicalSounds::minImpulse)(
        "fullImpulse", &PhysicalSounds::fullImpulse)("level", &PhysicalSounds::level)(
        "maxVoices", &PhysicalSounds::maxVoices)("maxPerStep", &PhysicalSounds::maxPerStep);
}

void PhysicalSounds::Start() {
    source_ = GetComponent<eng::AudioSource>();
    // The cursor starts at what is already recorded, so moments from before Start are not played
    // late.
    if (mm) momentsRead_ = mm->m_moments.recorded();
    if (eng::PhysicsWorld* physics = gameObject().scene().physics()) physics->ReportImpacts(minImpulse);
}

// A contact whose object is null counts as no ball on that side. `kind` is written only when the
// result is true.
bool PhysicalSounds::KindOf(const eng::ContactImpact& impact, Kind& kind) {
    const bool aBall = impact.a && impact.a->GetComponent<Ball>();
    const bool bBall = impact.b && impact.b->GetComponent<Ball>();
    if (!aBall && !bBall) return false;
    kind = aBall && bBall ? Kind::BallHit : Kind::FieldHit;
    return true;
}

// With the default limits 0.06 and 0.8, an impulse of 0.06 gives 0.15, one of 0.22 about 0.58 and
// one of 0.8 gives 1. The first test also keeps the logarithms from a zero or negative range.
float PhysicalSounds::LevelOf(float impulse) const {
    if (impulse < minImpulse || fullImpulse <= minImpulse) return impulse >= fullImpulse ? 1.0f : 0.0f;
    // Loudness follows the impulse's logarithm, as hearing does.
    const float t = std::log(impulse / minImpulse) / std::log(fullImpulse / minImpulse);
    return std::clamp(0.15f + 0.85f * t, 0.0f, 1.0f);
}

int32_t PhysicalSounds::voicesRinging() const {
    return static_cast<int32_t>(std::count_if(voiceEnds_.begin(), voiceEnds_.end(), [&](double end) { return end > now_; }));
}

const std::shared_ptr<eng::AudioClip>& PhysicalSounds::ClipOf(Kind kind) const {
    switch (kind) {
    case Kind::BallHit: return clipBallHit;
    case Kind::FieldHit: return clipFieldHit;
    case Kind::Shot: return clipShot;
    default: return clipDrop;
    }
}

bool PhysicalSounds::Play(Kind kind, float volume) {
    const std::shared_ptr<eng::AudioClip>& clip = ClipOf(kind);
    const bool moment = kind == Kind::Shot || kind == Kind::Drop;
    if (!clip || volume <= 0.0f || (!moment && startedThisStep_ >= maxPerStep)) return false;
    // The slot that ends first is reused; if even that one still rings, all slots are taken.
    auto slot = std::min_element(voiceEnds_.begin(), voiceEnds_.end());
    // The shot and the drop keep two voices of their own above the clatter's budget.
    const int32_t budget = std::min<int32_t>(maxVoices + (moment ? kMomentVoices : 0), static_cast<int32_t>(kVoiceSlots));
    if (voicesRinging() >= budget || *slot > now_) return false;
    *slot = now_ + std::max(clip->lengthSeconds, 0.05f);
    // Adds one for a contact and nothing for a moment, so shots and drops do not use up
    // maxPerStep.
    startedThisStep_ += !moment;
    ++played_[static_cast<size_t>(kind)];
    if (source_) source_->PlayOneShot(clip, volume);
    return true;
}

void PhysicalSounds::FixedUpdate() {
    now_ += eng::Time::fixedDeltaTime();
    startedThisStep_ = 0;
    // Set anew each step, so a changed effect volume is heard without a restart.
    if (source_) source_->SetVolume(std::clamp((soundManager ? soundManager->MasVolSE : 1.0f) * level, 0.0f, 1.0f));
    // The machine's own moments first: they must not lose their voice to the clatter.
    if (mm) {
        mm->m_moments.ReadSince(momentsRead_, [&](const MachineMoment& m) {
            Play(m.kind == MachineMoment::Kind::Shot ? Kind::Shot : Kind::Drop, LevelOf(m.impulse));
        });
    }
    const eng::PhysicsWorld* physics = gameObject().scene().physics();
    if (!physics) return;
    // Strongest first: under the budget the loudest contacts are the ones heard.
    for (const eng::ContactImpact& impact : physics->impacts()) {
        Kind kind;
        // Only sounds that started count, so contacts without a ball are passed over until one
        // plays.
        if (startedThisStep_ >= maxPerStep) break;
        if (KindOf(impact, kind)) Play(kind, LevelOf(impact.impulse));
    }
}

}  // namespace game
