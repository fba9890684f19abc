#pragma once
// How two touching colliders' surfaces combine into one contact's friction and bounce.
// Private to engine/physics: contacts read these values from a Bullet callback.
#include "engine/Assets.h"

namespace eng {

struct PhysicsSettings;

// A collider's material as the contact callback reads it: flat, so that a contact
// costs two loads and no pointer chase.
struct ContactSurface {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    float rollingFriction = 0.0f;  // units of length; combined as friction is
    CombineMode frictionCombine = CombineMode::Average;
    CombineMode bounceCombine = CombineMode::Average;

    static ContactSurface From(const PhysicMaterial* material);
    bool frictionVaries() const { return staticFriction != dynamicFriction; }
};

// The value of two surfaces' `a` and `b` under their modes; the higher mode wins
// (Average < Minimum < Multiply < Maximum).
float CombineSurfaceValues(float a, float b, CombineMode modeA, CombineMode modeB);

// Makes Bullet ask our surfaces for every contact point of objects flagged with
// CF_CUSTOM_MATERIAL_CALLBACK. Idempotent.
void InstallContactSurfaceCallback();

}  // namespace eng
