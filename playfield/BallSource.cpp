#include "playfield/BallSource.h"

#include <algorithm>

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
        // A payout ball waits, trying again each step, while the machine is so full
        // that releasing it would leave the player's shots no ball object; so a payout
        // never loses a ball and never takes one from a shot.
        g = HasRoom() ? Generate() : nullptr;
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

bool BallSource::HasRoom() const {
    if (!mm) return true;
    // A twelfth of a smaller set of ball objects (1200 make the full reserve).
    const int32_t reserve =
        std::min(Constants::Value::PayoutReserveBalls, static_cast<int32_t>(mm->m_ListBallObj.size() / 12));
    return mm->FreeBallCount() > reserve;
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
