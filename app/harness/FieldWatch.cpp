#include "app/harness/FieldWatch.h"

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace demo {

namespace {
// How far in front of the pusher's face a ball still counts as on the field: the
// field is shorter than this, and balls beyond it have left over the edge.
constexpr float kFieldReach = 2.0f;
}  // namespace

FieldWatch::FieldWatch(MachineStats& stats, eng::GameObject& pusher) : stats_(stats), pusher_(pusher) {
    if (const auto* box = pusher.GetComponent<eng::BoxCollider>()) {
        halfWidth_ = 0.5f * box->size.x;
        halfHeight_ = 0.5f * box->size.y;
        halfLength_ = 0.5f * box->size.z;
    }
}

void FieldWatch::Watch(const std::vector<eng::GameObject*>& balls) {
    const float z = pusher_.transform().position().z;
    if (!started_) {
        started_ = true;
        lastZ_ = z;
        return;
    }
    const bool advancing = z > lastZ_;
    // The step after the table stopped advancing: it stood at its front dead point.
    if (advancing_ && z < lastZ_) Look(balls);
    if (z != lastZ_) advancing_ = advancing;
    lastZ_ = z;
}

bool FieldWatch::OnField(const eng::Vec3& b) const {
    const eng::Vec3 p = pusher_.transform().position();
    const float face = p.z + halfLength_;
    const float top = p.y + halfHeight_;
    // In front of the face, below the table's top, within the field's width.
    return b.z >= face && b.z <= face + kFieldReach && b.y <= top && b.y >= -0.05f && glm::abs(b.x) <= halfWidth_ + 0.1f;
}

void FieldWatch::Look(const std::vector<eng::GameObject*>& balls) {
    int64_t onField = 0, resting = 0;
    for (eng::GameObject* ball : balls) {
        if (!ball->activeSelf() || !OnField(ball->transform().position())) continue;
        ++onField;
        const auto* body = ball->GetComponent<eng::RigidBody>();
        if (body && glm::length(body->velocity()) < kRestSpeed) ++resting;
    }
    ++stats_.deadPoints;
    stats_.deadPointBalls += onField;
    stats_.deadPointResting += resting;
    if (onField > 0) {
        const double fraction = static_cast<double>(resting) / static_cast<double>(onField);
        stats_.deadPointFractionSum += fraction;
        ++stats_.deadPointsWithBalls;
    }
}

}  // namespace demo
