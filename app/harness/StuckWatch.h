#pragma once
// Finds balls that stay in one place for too long outside a result hole, and keeps
// the fastest ball speed seen. Looks every half second, without allocating.
#include <array>
#include <cstdint>
#include <vector>

#include "app/harness/HarnessSettings.h"
#include "app/harness/MachineStats.h"
#include "engine/Object.h"

namespace game {
class Ball;
}

namespace demo {

class FieldWatch;

class StuckWatch {
public:
    StuckWatch(MachineStats& stats, const HarnessSettings& settings) : stats_(stats), settings_(settings) {}

    void Watch(const std::vector<eng::GameObject*>& balls, const std::vector<game::Ball*>& components, double now);
    // Balls at rest in the field's carpet are counted apart from stuck ones: resting
    // there is what the field is for, and the pusher's strokes reach them.
    void SetField(const FieldWatch* field) { field_ = field; }
    // Where ball `index` was at its last looks, oldest first (at most kHistory).
    std::vector<eng::Vec3> Path(size_t index) const;
    // The oldest of those looks; false when ball `index` was never looked at.
    bool EarliestLook(size_t index, eng::Vec3& out) const;

    static constexpr int kEverySteps = 10;
    static constexpr size_t kHistory = 16;

private:
    struct Anchor {
        eng::Vec3 at{0.0f};
        double since = -1.0;  // < 0: not watched
        bool reported = false;
        // The last few looks, oldest first once full: where an escaped ball came from.
        std::array<eng::Vec3, kHistory> history{};
        uint32_t looks = 0;
    };
    MachineStats& stats_;
    const HarnessSettings& settings_;
    const FieldWatch* field_ = nullptr;
    std::vector<Anchor> anchors_;
};

}  // namespace demo
