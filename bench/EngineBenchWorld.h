#pragma once
// The benchmark field built from our components in an engine: what the game pays.
#include <memory>
#include <vector>

#include "bench/BenchField.h"
#include "engine/Engine.h"

namespace bench {

class EngineBenchWorld {
public:
    explicit EngineBenchWorld(const BenchField& field);

    // One engine frame holding one fixed step (kinematic moves, physics, trigger calls).
    void Step() { engine_.StepFrame(); }
    int awakeBalls() const;
    int lostBalls() const;  // fell out of the field: a sign of a broken simulation
    int zoneEntries() const { return zoneEntries_; }

private:
    const BenchField& field_;
    eng::Engine engine_;
    std::vector<eng::GameObject*> balls_;
    int zoneEntries_ = 0;
};

}  // namespace bench
