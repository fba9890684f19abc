#pragma once
// The benchmark field in a Bullet world set up by hand from the same PhysicsSettings as
// our engine's world, with nothing of ours around it: the yardstick for our layer's cost.
#include <memory>

#include "bench/BenchField.h"
#include "engine/physics/PhysicsWorld.h"

namespace bench {

class BareBulletWorld {
public:
    BareBulletWorld(const BenchField& field, const eng::PhysicsSettings& settings);
    ~BareBulletWorld();
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    // One fixed step at `seconds` of simulated time: move the kinematic bodies, step.
    void Step(float seconds, float dt);
    int awakeBalls() const;
    int lostBalls() const;

private:
    struct Parts;  // the Bullet objects, kept out of this header
    std::unique_ptr<Parts> parts_;
};

}  // namespace bench
