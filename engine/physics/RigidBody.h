#pragma once
// A body in the physics world. Dynamic bodies are moved by the simulation and their
// pose is written back to the transform after each step; writing the transform
// teleports the body. Kinematic bodies follow MovePosition/MoveRotation targets and
// push and carry what they touch (a transform write jumps them without pushing); their
// poses are written to their transforms too. The body's shape is the union of the
// colliders on its object and on children without a body of their own (triggers
// excluded). A body without colliders stays out of the world.
//
// Set-up fields are read when the body enters the world (activation, or the first step
// after AddComponent); use SetKinematic to switch kinematic later.
#include <cstdint>

#include "engine/Object.h"

namespace eng {

enum class ForceMode : int32_t {
    Force = 0,           // mass·units/s², applied over the step
    Acceleration = 1,    // units/s², independent of mass
    Impulse = 2,         // mass·units/s, at once
    VelocityChange = 3,  // units/s, at once, independent of mass
};

// A typed handle into the physics world; no Bullet type crosses this header.
struct BodyHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
};

class RigidBody : public ComponentOf<RigidBody> {
public:
    static constexpr const char* kTypeName = "RigidBody";
    static void Describe(Fields<RigidBody>& f);

    RigidBody() = default;
    RigidBody(const RigidBody& other);

    // ---- set-up (scene fields) ----
    float mass = 1.0f;
    float drag = 0.0f;         // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    bool continuous = false;  // continuous collision for fast small bodies
    bool canSleep = true;

    // ---- motion ----
    // Velocities may be set while the object is inactive (they hold when it comes back);
    // forces are ignored then. Kinematic bodies ignore both.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vec3& w);
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Kinematic targets reached by the next step; touching bodies are pushed.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);
    Vec3 position() const;
    Quat rotation() const;
    void WakeUp();
    bool IsSleeping() const;  // also while out of the world
    void SetKinematic(bool kinematic);

    BodyHandle handle() const { return handle_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct PhysicsWorldAccess;
    BodyHandle handle_;
    // Motion set before the body first entered a world; it takes them on entry.
    Vec3 pendingVelocity_{0.0f};
    Vec3 pendingAngularVelocity_{0.0f};
};

}  // namespace eng
