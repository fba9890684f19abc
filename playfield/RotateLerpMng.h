#pragma once
// Turns its object's local Euler angles between a rest pose and a goal with an
// exponential ease; the twin of MoveLerpMng for rotations.
#include <cstdint>

#include "engine/Object.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class RotateLerpMng : public eng::ComponentOf<RotateLerpMng> {
public:
    static constexpr const char* kTypeName = "RotateLerpMng";
    static void Describe(eng::Fields<RotateLerpMng>& f);

    enum class Mode : int32_t { nomal = 0, oneShot = 1 };
    enum class state : int32_t { start = 0, go = 1, goal = 2, back = 3, fadeout = 4 };

    static constexpr float kArrival = 0.01f;  // degrees per step that count as arrived

    eng::Vec3 _targetAngle{0.0f};  // goal Euler angles, degrees, local; in one-shot mode an offset
    float speed = 1.0f;            // ease rate per second
    Mode _mode = Mode::nomal;
    bool _hasChild = false;        // hold the mounted mechanisms while moving
    float _fadeoutTime = 1.0f;     // seconds
    float _currentRemainTime = 0.0f;  // seconds of fade-out left
    eng::SpriteRenderer* _sr = nullptr;
    state s = state::start;
    eng::Transform* m_Ts = nullptr;
    eng::Vec3 firstAngle{0.0f};  // rest angles, degrees
    eng::Vec3 curAngle{0.0f};

    void Start() override;
    void FixedUpdate() override;
    void SetState(state newState);
    void SetChildState(bool nState);

private:
    void Ease(bool shortWay, const eng::Vec3& goal, state arrived);
    void FadeOut(float dt);
};

}  // namespace game
