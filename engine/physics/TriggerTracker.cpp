/*
 * Turns the overlaps reported during a step into enter and exit events by comparing two sorted
 * lists, the previous step's and this one's; End then keeps the current list for the next
 * comparison.
 */
#include "engine/physics/TriggerTracker.h"

#include <algorithm>

namespace eng {
namespace {

bool Earlier(const TriggerOverlap& a, const TriggerOverlap& b) { return a.order < b.order; }
bool Same(const TriggerOverlap& a, const TriggerOverlap& b) { return a.order == b.order; }

}  // namespace

TriggerTracker::TriggerTracker(size_t expectedPairs) {
    previous_.reserve(expectedPairs);
    current_.reserve(expectedPairs);
    events_.reserve(expectedPairs);
}

void TriggerTracker::End() {
    std::sort(current_.begin(), current_.end(), Earlier);
    // Only equal neighbours are dropped, so the sort must come first: orders 5, 3, 5 become 3, 5.
    current_.erase(std::unique(current_.begin(), current_.end(), Same), current_.end());
    events_.clear();
    AppendDifference(previous_, current_, false);  // exits first
    AppendDifference(current_, previous_, true);
    previous_.swap(current_);
}

void TriggerTracker::AppendDifference(const std::vector<TriggerOverlap>& from,
                                      const std::vector<TriggerOverlap>& without, bool enter) {
    // Both lists are sorted: one walk finds what only `from` holds.
    size_t k = 0;
    // With orders 1, 3 here and 3, 4 in the other list, only 1 yields an event.
    for (const TriggerOverlap& overlap : from) {
        while (k < without.size() && without[k].order < overlap.order) ++k;
        if (k == without.size() || without[k].order != overlap.order) events_.push_back({overlap, enter});
    }
}

void TriggerTracker::Forget(uint32_t slot) {
    // Erasing keeps the remaining pairs sorted, as the next comparison needs.
    std::erase_if(previous_, [slot](const TriggerOverlap& o) { return o.trigger == slot || o.body == slot; });
}

}  // namespace eng
