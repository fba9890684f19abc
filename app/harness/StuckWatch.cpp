/*
 * Keeps one anchor per ball, matched by index: the place it was last seen to leave and the time
 * since then. Watch moves the anchor when the ball moves and counts the ball once when it stays
 * too long. Path and EarliestLook read the ring of recent positions that Watch fills.
 */
#include "app/harness/StuckWatch.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "app/harness/FieldWatch.h"
#include "engine/physics/RigidBody.h"
#include "playfield/Ball.h"

namespace demo {

namespace {
constexpr size_t kKeepPlaces = 20;
}

void StuckWatch::Watch(const std::vector<eng::GameObject*>& balls, const std::vector<game::Ball*>& components,
                       double now) {
    if (anchors_.size() != balls.size()) anchors_.assign(balls.size(), Anchor{});
    for (size_t i = 0; i < balls.size(); ++i) {
        Anchor& a = anchors_[i];
        const eng::GameObject* ball = balls[i];
        if (!ball || !ball->activeSelf()) {
            // Clearing both makes a ball that comes back start with a new anchor and an empty
            // history.
            a.since = -1.0;
            a.looks = 0;
            continue;
        }
        const eng::Vec3 p = ball->transform().position();
        a.history[a.looks % kHistory] = p;
        ++a.looks;
        const game::Ball* b = i < components.size() ? components[i] : nullptr;
        if (b && b->m_Rb) stats_.maxBallSpeed = std::max(stats_.maxBallSpeed, static_cast<double>(glm::length(b->m_Rb->velocity())));
        // Distance is taken from the anchor, not from the last look, so a slow creep adds up and
        // restarts the clock. A ball with isStopped set restarts it at every look and is never
        // reported.
        if (a.since < 0.0 || glm::distance(p, a.at) > settings_.stuckRadius || (b && b->isStopped)) {
            a.at = p;
            a.since = now;
            a.reported = false;
            continue;
        }
        if (field_ && field_->OnField(p)) {
            stats_.longestFieldRest = std::max(stats_.longestFieldRest, now - a.since);
            continue;
        }
        if (!a.reported && now - a.since > settings_.stuckSeconds) {
            a.reported = true;
            ++stats_.stuck;
            if (stats_.stuckAt.size() < kKeepPlaces) stats_.stuckAt.push_back({now, p.x, p.y, p.z});
        }
    }
}

bool StuckWatch::EarliestLook(size_t index, eng::Vec3& out) const {
    if (index >= anchors_.size() || anchors_[index].looks == 0) return false;
    const Anchor& a = anchors_[index];
    // Once the ring is full, the next slot to be overwritten holds the oldest look: after 18 looks
    // that is slot 2.
    out = a.history[a.looks < kHistory ? 0 : a.looks % kHistory];
    return true;
}

std::vector<eng::Vec3> StuckWatch::Path(size_t index) const {
    std::vector<eng::Vec3> out;
    if (index >= anchors_.size()) return out;
    const Anchor& a = anchors_[index];
    const uint32_t n = std::min<uint32_t>(a.looks, kHistory);
    for (uint32_t k = 0; k < n; ++k) out.push_back(a.history[(a.looks - n + k) % kHistory]);
    return out;
}

}  // namespace demo
