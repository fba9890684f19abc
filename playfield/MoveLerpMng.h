#pragma once
// Moves its object's local position between a rest pose and a goal with an
// exponential ease. Devices are sent to the goal and brought home by the
// controller; one-shot effect objects move by themselves, fade out and vanish.
#include <cstdint>

#include "engine/Object.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class MoveLerpMng : public eng::ComponentOf<MoveLerpMng> {
public:
    static constexpr const char* kTypeName = "MoveLerpMng";
    static void Describe(eng::Fields<MoveLerpMng>& f);

    enum class Mode : int32_t { nomal = 0, oneShot = 1 };
    enum class state : int32_t { start = 0, go = 1, goal = 2, back = 3, fadeout = 4 };

    static constexpr float kGoArrival = 0.001f;     // step length that counts as arrived, units
    static constexpr float kBackArrival = 0.0001f;  // the same on the way home

    eng::Vec3 _targetPos{0.0f};  // goal, local; in one-shot mode an offset from the start
    float speed = 1.0f;          // ease rate per second
    Mode _mode = Mode::nomal;
    bool _hasChild = false;      // hold the mounted mechanisms while moving
    float _fadeoutTime = 1.0f;   // seconds
    float _currentRemainTime = 0.0f;  // seconds of fade-out left
    eng::SpriteRenderer* _sr = nullptr;
    state s = state::start;
    eng::Transform* m_Ts = nullptr;
    eng::Vec3 firstPos{0.0f};  // rest position, local
    eng::Vec3 curPos{0.0f};

    void Start() override;
    void FixedUpdate() override;
    void SetState(state newState);
    void SetChildState(bool nState);

private:
    void EaseTowards(const eng::Vec3& goal, float arrival, state arrived);
    void FadeOut(float dt);
};

}  // namespace game
