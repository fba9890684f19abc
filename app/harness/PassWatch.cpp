#include "app/harness/PassWatch.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace demo {

namespace {
constexpr size_t kKeepPlaces = 20;
// A ball moves at most this much further than its speed says in one step before the
// jump counts as a placement (a ball taken from the pool, a pending ball put down).
constexpr float kJumpSlack = 0.05f;
constexpr int kMaxZonesCrossed = 16;
}  // namespace

PassWatch::PassWatch(MachineStats& stats, eng::PhysicsWorld& physics, int ballLayer)
    : stats_(stats), physics_(physics) {
    for (int layer = 0; layer < 32; ++layer)
        if (layer != ballLayer && (ballLayer < 0 || !physics_.GetIgnoreLayerCollision(ballLayer, layer)))
            solidMask_ |= 1u << static_cast<uint32_t>(layer);
}

void PassWatch::Rebase() { unchecked_ = kRebaseSteps; }

void PassWatch::Watch(const std::vector<eng::GameObject*>& balls, float dt) {
    if (last_.size() != balls.size()) last_.assign(balls.size(), Last{});
    const bool check = unchecked_ == 0;
    if (unchecked_ > 0) --unchecked_;
    for (size_t i = 0; i < balls.size(); ++i) {
        Last& l = last_[i];
        const eng::GameObject* ball = balls[i];
        if (!ball || !ball->activeInHierarchy()) {
            l.valid = false;
            continue;
        }
        const eng::Vec3 p = ball->transform().position();
        const eng::Vec3 from = l.at;
        const bool had = l.valid;
        l.at = p;
        l.valid = true;
        if (!had || !check) continue;
        const eng::Vec3 d = p - from;
        const float length = glm::length(d);
        if (length < kMinSpeed * dt) continue;
        const auto* body = ball->GetComponent<eng::RigidBody>();
        const float speed = body ? glm::length(body->velocity()) : 0.0f;
        if (length > 2.0f * speed * dt + kJumpSlack) continue;  // placed, not moved
        // The first solid surface along the way; zones on the way are stepped over.
        eng::Vec3 origin = from;
        float left = length;
        const eng::Vec3 dir = d / length;
        for (int k = 0; k < kMaxZonesCrossed && left > 1e-5f; ++k) {
            eng::RaycastHit hit;
            if (!physics_.Raycast(origin, dir, left, solidMask_, hit)) break;
            if (hit.collider && hit.collider->isTrigger) {
                const float advance = std::max(hit.distance, 0.0f) + 1e-4f;
                origin += dir * advance;
                left -= advance;
                continue;
            }
            ++stats_.passed;
            if (stats_.passedAt.size() < kKeepPlaces)
                stats_.passedAt.push_back({hit.point.x, hit.point.y, hit.point.z, speed,
                                           hit.gameObject ? hit.gameObject->name() : std::string()});
            break;
        }
    }
}

}  // namespace demo
