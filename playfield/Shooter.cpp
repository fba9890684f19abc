/*
 * Makes balls and pushes them out, either on request or on a timer during normal play. FireAt
 * takes a ball from the controller and aims it at a world x, while Shot copies a template and
 * bypasses the controller's supply; both end in Launch. Paying from the saved ball pool is
 * separate: the timer does it through SpendPoolBall, ShotXParam leaves it to its caller.
 */
#include "playfield/Shooter.h"

#include "menus/PanelBallPusher.h"

#include <glm/geometric.hpp>

#include "core/Constants.h"
#include "core/MainManager.h"
#include "data/UserDataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/RigidBody.h"

namespace game {

void Shooter::Describe(eng::Fields<Shooter>& f) {
    f("shotSpd", &Shooter::shotSpd)
     ("defaultTarget", &Shooter::defaultTarget)
     ("nAutoGenInterval", &Shooter::nAutoGenInterval)
     ("mm", &Shooter::mm)
     ("ballType", &Shooter::ballType);
}

void Shooter::Start() {
    m_TS = &transform();
    if (defaultTarget) defaultTargetTS = &defaultTarget->transform();
    else eng::Log::Error("Shooter: no default target; shots aim level with the shooter");
}

void Shooter::Update() {
    if (nAutoGenInterval <= 0.0f || !mm || mm->m_nGameState != MainManager::GAME_STATE::Nomal) return;
    // The timer stands still outside normal play. An interval of 30 fires on the first frame past
    // half a second; the excess is dropped at the reset, so a slow frame never yields two shots.
    time += eng::Time::deltaTime() * static_cast<float>(Constants::Value::FPS);
    if (time <= nAutoGenInterval) return;
    FireAt(0.0f);
    // Automatic fire pays for its ball itself, whether or not one was free.
    SpendPoolBall();
    time = 0.0f;
}

void Shooter::SpendPoolBall() {
    UserDataManager* saved = mm->m_UserDataManager;
    if (!saved) {
        eng::Log::Error("Shooter: no saved data manager to take the ball from");
        return;
    }
    // An empty pool stays at zero and the controller is told that the shot was not paid from it.
    const bool fromPool = saved->m_nBallPool > 0;
    if (fromPool) --saved->m_nBallPool;
    mm->NoticeShot(fromPool);
    if (mm->m_PanelBallPusher) mm->m_PanelBallPusher->UpdateTextBallPool();
}

eng::GameObject* Shooter::ShotXParam(float x) { return FireAt(x); }

eng::GameObject* Shooter::Shot(const eng::GameObject& g) {
    eng::GameObject& copy = gameObject().scene().Instantiate(g, transform().position(), eng::kQuatIdentity);
    Launch(copy, transform().forward());
    return &copy;
}

eng::GameObject* Shooter::FireAt(float x) {
    if (!mm) {
        eng::Log::Error("Shooter: no controller to take balls from");
        return nullptr;
    }
    const eng::Vec3 from = transform().position();
    eng::GameObject* ball = mm->InstantBall(from.x, from.y, from.z, ballType);
    if (!ball) return nullptr;
    Launch(*ball, AimDirection(x));
    return ball;
}

void Shooter::Launch(eng::GameObject& ball, const eng::Vec3& direction) {
    // Counted before the body check, so a ball without a body counts as fired but gets no push and
    // no recorded moment.
    ++shotsFired_;
    auto* body = ball.GetComponent<eng::RigidBody>();
    if (!body) return;
    // The shot force acts over one step: that step's impulse is what the ball leaves with.
    body->AddForce(direction * shotSpd, eng::ForceMode::Force);
    if (mm) mm->m_moments.Record({MachineMoment::Kind::Shot, shotSpd * eng::Time::fixedDeltaTime(), ball.transform().position()});
}

eng::Vec3 Shooter::AimDirection(float x) const {
    const eng::Vec3 from = transform().position();
    const eng::Vec3 target = defaultTargetTS ? defaultTargetTS->position() : from;
    // Only x comes from the tap. Without a default target, height and depth cancel out and the aim
    // is purely sideways. Dividing by the length leaves shotSpd alone to set the strength.
    const eng::Vec3 aim = eng::Vec3{x, target.y, target.z} - from;
    const float length = glm::length(aim);
    // A tap straight through the muzzle has no direction of its own.
    return length > 1e-6f ? aim / length : transform().forward();
}

}  // namespace game
