#pragma once
// Finds balls that went through a solid part of the machine: between two fixed
// steps the centre of a ball touching a wall stays a radius away from it, so a
// centre that crossed a wall, a wheel or the pusher went through it. Looks at every
// moving ball each step, with one ray from where it was to where it is.
#include <cstdint>
#include <vector>

#include "app/harness/MachineStats.h"
#include "engine/Object.h"

namespace eng {
class PhysicsWorld;
}

namespace demo {

class PassWatch {
public:
    PassWatch(MachineStats& stats, eng::PhysicsWorld& physics, int ballLayer);

    void Watch(const std::vector<eng::GameObject*>& balls, float dt);
    // A solid appeared or went away (the lot block, a chance wall): a ball it came
    // down on is pushed out of it over the next steps, which is no pass.
    void Rebase();
    static constexpr int kRebaseSteps = 4;

    // Balls slower than this move less than a tenth of their radius a step.
    static constexpr float kMinSpeed = 0.6f;

private:
    struct Last {
        eng::Vec3 at{0.0f};
        bool valid = false;
    };
    MachineStats& stats_;
    eng::PhysicsWorld& physics_;
    uint32_t solidMask_ = 0;  // every layer balls collide with, balls excepted
    std::vector<Last> last_;
    int unchecked_ = 0;  // steps left in which balls are followed but not checked
};

}  // namespace demo
