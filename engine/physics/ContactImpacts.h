#pragma once
// The hardest new contacts of a physics step: where two solids started touching and
// how hard the solver had to push them apart. Sound and effects read them; nothing
// in the simulation does. Fixed capacity, so collecting them allocates nothing.
#include <array>
#include <cstddef>
#include <span>

#include "engine/Math.h"

class btDiscreteDynamicsWorld;

namespace eng {

class GameObject;

struct ContactImpact {
    GameObject* a = nullptr;  // a moving body's object
    GameObject* b = nullptr;  // the other body's, or the static or kinematic part's, object
    Vec3 point{0.0f};         // world position, units
    float impulse = 0.0f;     // normal impulse the solver applied, mass × units/s
};

class ContactImpacts {
public:
    static constexpr size_t kCapacity = 48;

    // Keeps the strongest new contacts of the step just simulated whose impulse is at
    // least `minImpulse`, strongest first.
    void Collect(const btDiscreteDynamicsWorld& world, float minImpulse);
    std::span<const ContactImpact> impacts() const { return {impacts_.data(), count_}; }
    void Clear() { count_ = 0; }

private:
    void Keep(const ContactImpact& impact);

    std::array<ContactImpact, kCapacity> impacts_{};
    size_t count_ = 0;
};

}  // namespace eng
