#pragma once
// Which bodies are inside which trigger objects, step by step, and the entries and
// exits that follow from it. Private to engine/physics.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// A body inside a trigger object, named by world-object slot and generation so that a
// freed slot can never be mistaken for its next occupant.
struct TriggerOverlap {
    uint64_t order = 0;  // trigger serial, then body serial: the order events go out in
    uint32_t trigger = 0;
    uint32_t triggerGeneration = 0;
    uint32_t body = 0;
    uint32_t bodyGeneration = 0;
};

struct TriggerEvent {
    TriggerOverlap pair;
    bool enter = false;
};

class TriggerTracker {
public:
    explicit TriggerTracker(size_t expectedPairs);

    // Between Begin and End, report every pair that touches in this step (repeats are fine).
    void Begin() { current_.clear(); }
    void Add(const TriggerOverlap& overlap) { current_.push_back(overlap); }
    // Compares with the previous step: exits first, then entries, each in serial order.
    void End();

    const std::vector<TriggerEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // A body or trigger left the world: its pairs end without an exit.
    void Forget(uint32_t slot);
    size_t overlapCount() const { return previous_.size(); }

private:
    void AppendDifference(const std::vector<TriggerOverlap>& from, const std::vector<TriggerOverlap>& without,
                          bool enter);

    std::vector<TriggerOverlap> previous_;
    std::vector<TriggerOverlap> current_;
    std::vector<TriggerEvent> events_;
};

}  // namespace eng
