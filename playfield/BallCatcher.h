#pragma once
// A body that sways from side to side, with its phase taken from the game clock.
#include "engine/Object.h"

namespace eng {
class RigidBody;
}

namespace game {

class BallCatcher : public eng::ComponentOf<BallCatcher> {
public:
    static constexpr const char* kTypeName = "BallCatcher";
    static void Describe(eng::Fields<BallCatcher>&) {}

    static constexpr float DEF_MOVE_RATE = 0.8f;  // amplitude to each side, units
    static constexpr float DEF_SPD_RATE = 0.6f;   // radians per second

    eng::Vec3 initPosition{0.0f};  // world position when the component started
    eng::Vec3 newPosition{0.0f};   // position computed in the current frame

    void Start() override;
    void Update() override;

private:
    eng::RigidBody* m_Rb = nullptr;
};

}  // namespace game
