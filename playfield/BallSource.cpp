#include "playfield/BallSource.h"

#include "core/Constants.h"
#include "core/MainManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace game {

MainManager* BallSource::mm = nullptr;

void BallSource::Describe(eng::Fields<BallSource>& f) {
    f("genInterval", &BallSource::genInterval)
     ("genLimit", &BallSource::genLimit)
     ("ballType", &BallSource::ballType)
     ("_mode", &BallSource::_mode);
}

void BallSource::Update() {
    if (_mode != Mode::interval) return;
    time += eng::Time::deltaTime() * static_cast<float>(Constants::Value::FPS);
    if (time <= genInterval) return;
    if (genLimit > 0 || genLimit == -1) {
        // With every ball object in play the ball waits, trying again each step, so
        // that a payout never loses one.
        g = Generate();
        if (!g) {
            m_waited += eng::Time::deltaTime();
            return;
        }
        --genLimit;
        ++m_released;
        m_waited = 0.0f;
        time = 0.0f;
    }
}

void BallSource::InstBall() {
    g = Generate();
    time -= genInterval;
}

eng::GameObject* BallSource::Generate() {
    if (!mm) {
        eng::Log::Error("BallSource: no controller to take balls from");
        return nullptr;
    }
    const eng::Vec3 p = transform().position();
    return mm->InstantBall(p.x, p.y, p.z, ballType);
}

}  // namespace game
