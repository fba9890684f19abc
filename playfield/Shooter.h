#pragma once
// The player's launcher: fires one ball towards a tapped point, and at a fixed
// interval on its own while the game is in its normal state.
#include <cstdint>

#include "engine/Object.h"
#include "playfield/Ball.h"

namespace game {

class MainManager;

class Shooter : public eng::ComponentOf<Shooter> {
public:
    static constexpr const char* kTypeName = "Shooter";
    static void Describe(eng::Fields<Shooter>& f);

    eng::Transform* m_TS = nullptr;  // balls appear at its position
    float shotSpd = 5.0f;            // strength of the shot force
    eng::GameObject* defaultTarget = nullptr;  // gives the aiming height and depth
    eng::Transform* defaultTargetTS = nullptr;
    float nAutoGenInterval = 0.0f;  // sixtieths of a second between automatic shots; 0 or less is off
    float time = 0.0f;              // sixtieths of a second since the last automatic shot
    MainManager* mm = nullptr;
    Ball::TYPE ballType = Ball::TYPE::Blue;

    void Start() override;
    void Update() override;
    // Fires one ball aimed at world x; none when no ball object is free. The caller
    // has already taken the ball from the pool.
    eng::GameObject* ShotXParam(float x);
    // A new copy of template g fired along the shooter's forward direction.
    eng::GameObject* Shot(const eng::GameObject& g);
    // Balls fired so far.
    int64_t shotsFired() const { return shotsFired_; }

private:
    eng::GameObject* FireAt(float x);
    eng::Vec3 AimDirection(float x) const;
    // Pushes a just-made ball out along `direction` and records the shot's moment.
    void Launch(eng::GameObject& ball, const eng::Vec3& direction);
    void SpendPoolBall();
    int64_t shotsFired_ = 0;
};

}  // namespace game
