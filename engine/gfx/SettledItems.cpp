/*
 * Decides by counting frames which drawn things are still enough to keep as a picture. Each frame
 * runs BeginFrame, one Observe per key, then EndFrame; a second Observe of a key in the same frame
 * counts as a gap and bars it from settling.
 */
#include "engine/gfx/SettledItems.h"

namespace eng {

bool SettledItems::Observe(const void* key, int instanceId, const Look& look) {
    auto [it, fresh] = records_.try_emplace(key);
    Record& r = it->second;
    // Another object at a freed one's address starts afresh.
    if (fresh || r.instanceId != instanceId) {
        r = Record{instanceId, look, frame_, 0, 0, false};
        return false;
    }
    // With kForgivenChanges at 1 this sets 2, past the limit for good.
    if (r.lastFrame + 1 != frame_) r.changes = kForgivenChanges + 1;  // it was gone for a while
    r.lastFrame = frame_;
    if (look == r.look) {
        ++r.sameFrames;
    } else {
        r.look = look;
        r.sameFrames = 0;
        ++r.changes;
    }
    r.settled = r.changes <= kForgivenChanges && r.sameFrames >= kSettleFrames;
    return r.settled;
}

void SettledItems::EndFrame() {
    for (auto it = records_.begin(); it != records_.end();) {
        Record& r = it->second;
        if (r.lastFrame == frame_) {
            ++it;
            continue;
        }
        if (r.settled) {
            r.settled = false;
            r.changes = kForgivenChanges + 1;
        }
        // A key that returns after this starts with a new record.
        if (frame_ - r.lastFrame > kForgetFrames) it = records_.erase(it);
        else ++it;
    }
}

}  // namespace eng
