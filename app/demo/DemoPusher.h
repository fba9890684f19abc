#pragma once
// The demo machine's pusher table: slides in depth, from where it starts towards
// the player and back, with its phase taken from the game clock.
#include "engine/Object.h"

namespace eng {
class RigidBody;
}

namespace demo {

class DemoPusher : public eng::ComponentOf<DemoPusher> {
public:
    static constexpr const char* kTypeName = "DemoPusher";
    static void Describe(eng::Fields<DemoPusher>& f);

    float halfStroke = 0.2f;  // units; the table runs between its start z and start z + 2·halfStroke
    float rate = 1.0f;        // radians of the cycle per second

    void Start() override;
    void FixedUpdate() override;

private:
    eng::Vec3 start_{0.0f};
    eng::RigidBody* body_ = nullptr;
};

}  // namespace demo
