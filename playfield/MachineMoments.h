#pragma once
// What the machine does to its balls that a player hears besides their contacts: a
// shot leaving the shooter and a ball dropping into a get area. The playfield records
// each as it happens, with the momentum involved; presentation reads them afterwards
// at its own pace, each reader with a cursor of its own, so that the order in which
// components step does not matter and nothing is cleared.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/Math.h"

namespace game {

struct MachineMoment {
    enum class Kind : uint8_t { Shot, Drop };
    Kind kind = Kind::Shot;
    float impulse = 0.0f;  // mass × units/s: given by the shot, or carried by the ball into the area
    eng::Vec3 at{0.0f};    // world position, units
};

class MachineMoments {
public:
    // Far more than one step can hold: a reader a whole ring behind loses the oldest.
    static constexpr size_t kCapacity = 64;

    void Record(const MachineMoment& moment);
    // Moments recorded so far; a new reader starts its cursor here.
    uint64_t recorded() const { return recorded_; }
    // Calls `visit` on each moment recorded since `cursor`, oldest first, and moves the
    // cursor past them.
    template <class Visit>
    void ReadSince(uint64_t& cursor, Visit&& visit) const {
        if (cursor > recorded_) cursor = recorded_;  // a cursor of another record
        if (recorded_ - cursor > kCapacity) cursor = recorded_ - kCapacity;
        for (; cursor < recorded_; ++cursor) visit(ring_[cursor % kCapacity]);
    }

private:
    std::array<MachineMoment, kCapacity> ring_{};
    uint64_t recorded_ = 0;
};

}  // namespace game
