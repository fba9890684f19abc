/*
 * Holds delayed actions unsorted and runs those that have fallen due. RunDue first moves them from
 * routines_ to running_, then sorts and calls them, so an action may add new routines without
 * disturbing the loop.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Object.h"

namespace eng {

RoutineId Scheduler::After(float seconds, std::function<void()> action, const GameObject* owner) {
    const RoutineId id = ++nextSeq_;
    // Counted from the last time given: 2 seconds at now_ 10 falls due at 12. Negative delays
    // count as 0.
    routines_.push_back({now_ + std::max(0.0f, seconds), id, id, owner, std::move(action)});
    return id;
}

bool Scheduler::Cancel(RoutineId id) {
    auto it = std::find_if(routines_.begin(), routines_.end(), [id](const Routine& r) { return r.id == id; });
    if (it == routines_.end()) return false;
    routines_.erase(it);
    return true;
}

void Scheduler::CancelAll(const GameObject* owner) {
    std::erase_if(routines_, [owner](const Routine& r) { return r.owner == owner; });
    // Blanked, not erased, because RunDue may be stepping through this list.
    for (auto& r : running_)
        if (r.owner == owner) r.action = nullptr;
}

void Scheduler::RunDue(double now) {
    now_ = now;
    if (routines_.empty()) return;
    running_.clear();
    for (auto it = routines_.begin(); it != routines_.end();) {
        if (it->due <= now + 1e-9) {
            running_.push_back(std::move(*it));
            it = routines_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(running_.begin(), running_.end(),
              [](const Routine& a, const Routine& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (size_t i = 0; i < running_.size(); ++i) {
        Routine& r = running_[i];
        if (!r.action) continue;
        if (r.owner && !r.owner->activeInHierarchy()) continue;
        // Moved out first, so a CancelAll made by the action cannot destroy the function while it
        // runs.
        auto action = std::move(r.action);
        action();
    }
    running_.clear();
}

}  // namespace eng
