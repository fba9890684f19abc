#pragma once
// Drops balls onto the demo machine: a fixed set of copies of a ball template,
// made at start and re-used, one dropped per interval at a random spot of its
// area, and one more for each tap (at the tapped screen x across the area).
#include <random>
#include <vector>

#include "engine/Object.h"

namespace eng {
class RigidBody;
}

namespace demo {

class DemoBallSource : public eng::ComponentOf<DemoBallSource> {
public:
    static constexpr const char* kTypeName = "DemoBallSource";
    static void Describe(eng::Fields<DemoBallSource>& f);

    // Automatic fire intervals by level, in sixtieths of a second; 0 is off.
    static constexpr float kAutoIntervals[8] = {0, 50, 40, 30, 20, 16, 14, 12};

    eng::GameObject* ballTemplate = nullptr;
    int32_t poolSize = 300;
    float genInterval = 20.0f;     // sixtieths of a second between drops; 0 or less is off
    eng::Vec2 spread{0.5f, 0.1f};  // half extents in x and z of the drop area, units
    bool dropOnTap = true;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Puts a free ball into play at `position`; false when all are in play.
    bool Drop(const eng::Vec3& position);
    int ballsInPlay() const;
    float interval() const { return interval_; }

private:
    std::vector<eng::GameObject*> pool_;
    std::vector<eng::RigidBody*> bodies_;
    std::mt19937_64 random_;
    float time_ = 0.0f;  // sixtieths of a second since the last drop
    float interval_ = 0.0f;
};

}  // namespace demo
