#pragma once
// Looks at the field each time the pusher stands at its front dead point: how many
// balls lie in front of it and how many of them are at rest. A pusher works only on
// a carpet that has come to rest between its strokes.
#include <vector>

#include "app/harness/MachineStats.h"
#include "engine/Object.h"

namespace demo {

class FieldWatch {
public:
    // `pusher`: the field's pusher table, with its box collider.
    FieldWatch(MachineStats& stats, eng::GameObject& pusher);

    void Watch(const std::vector<eng::GameObject*>& balls);
    // On the field's floor in front of the pusher's face, where the next strokes reach.
    bool OnField(const eng::Vec3& p) const;

    static constexpr float kRestSpeed = 0.05f;  // units/s

private:
    void Look(const std::vector<eng::GameObject*>& balls);

    MachineStats& stats_;
    eng::GameObject& pusher_;
    float halfLength_ = 0.0f;   // along the stroke
    float halfWidth_ = 0.0f;
    float halfHeight_ = 0.0f;
    float lastZ_ = 0.0f;
    bool advancing_ = false;
    bool started_ = false;
};

}  // namespace demo
