/*
 * Keeps a fixed pool of ball copies and puts them into play on a timer or a tap. Start builds the
 * pool and picks the interval, Update decides when and where, and Drop hands out the first
 * inactive copy. A ball's active flag is the sole mark of being in use, so a ball that deactivates
 * itself is free again.
 */
#include "app/demo/DemoBallSource.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/EventTally.h"
#include "engine/scene/RunSettings.h"

namespace demo {

void DemoBallSource::Describe(eng::Fields<DemoBallSource>& f) {
    f("ballTemplate", &DemoBallSource::ballTemplate)("poolSize", &DemoBallSource::poolSize)(
        "genInterval", &DemoBallSource::genInterval)("spread", &DemoBallSource::spread)("dropOnTap",
                                                                                         &DemoBallSource::dropOnTap);
}

void DemoBallSource::Start() {
    random_.seed(eng::RunSettings::seed());
    interval_ = genInterval;
    // A run-wide level overrides the scene's genInterval: level 3 gives 30 sixtieths, half a
    // second, while level 0 turns the timer off.
    if (auto level = eng::RunSettings::autoLevel()) interval_ = kAutoIntervals[std::clamp(*level, 0, 7)];
    if (!ballTemplate) {
        eng::Log::Error(gameObject().name() + ": DemoBallSource has no ballTemplate");
        return;
    }
    eng::Scene& scene = gameObject().scene();
    pool_.reserve(static_cast<size_t>(std::max(poolSize, 0)));
    for (int32_t i = 0; i < poolSize; ++i) {
        eng::GameObject& ball = scene.Instantiate(*ballTemplate, eng::kVec3Zero, eng::kQuatIdentity);
        ball.SetActive(false);
        pool_.push_back(&ball);
        // Pushed in step with pool_, null included, because Drop looks a ball's body up by the
        // same index.
        bodies_.push_back(ball.GetComponent<eng::RigidBody>());
    }
    eng::EventTally::SetGauge("balls_dropped", 0);
}

bool DemoBallSource::Drop(const eng::Vec3& position) {
    for (size_t i = 0; i < pool_.size(); ++i) {
        eng::GameObject& ball = *pool_[i];
        if (ball.activeSelf()) continue;
        ball.transform().SetPositionAndRotation(position, eng::kQuatIdentity);
        ball.SetActive(true);
        if (eng::RigidBody* body = bodies_[i]) {
            // Cleared so that a reused copy starts at rest.
            body->SetVelocity(eng::kVec3Zero);
            body->SetAngularVelocity(eng::kVec3Zero);
        }
        eng::EventTally::SetGauge("balls_dropped", eng::EventTally::Gauge("balls_dropped").value_or(0) + 1);
        return true;
    }
    return false;
}

void DemoBallSource::Update() {
    const eng::Vec3 origin = transform().position();
    if (dropOnTap && eng::Input::PointerDown()) {
        // The tapped screen x picks the spot across the drop area.
        const float across = eng::Input::PointerPosition().x / static_cast<float>(std::max(eng::Screen::width(), 1));
        // Maps the screen's 0 to 1 onto -1 to 1: a tap at a quarter of the width with spread.x 0.5
        // drops at x -0.25 from the origin.
        Drop(origin + eng::Vec3((std::clamp(across, 0.0f, 1.0f) * 2.0f - 1.0f) * spread.x, 0.0f, 0.0f));
    }
    if (interval_ <= 0.0f) return;
    time_ += eng::Time::deltaTime() * 60.0f;
    // Strictly greater, and the excess is discarded: at 60 frames a second an interval of 20 fires
    // on about the 21st frame.
    if (time_ <= interval_) return;
    time_ = 0.0f;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const float dx = unit(random_) * spread.x;
    const float dz = unit(random_) * spread.y;
    // A full pool loses this drop; the timer has already restarted.
    Drop(origin + eng::Vec3(dx, 0.0f, dz));
}

void DemoBallSource::FixedUpdate() { eng::EventTally::SetGauge("balls_in_play", ballsInPlay()); }

int DemoBallSource::ballsInPlay() const {
    return static_cast<int>(std::count_if(pool_.begin(), pool_.end(), [](const eng::GameObject* b) { return b->activeSelf(); }));
}

}  // namespace demo
