#pragma once
// The physics world behind the engine: Bullet lives in the .cpp files only; game
// code talks to RigidBody and Collider components and to the queries below.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/Math.h"
#include "engine/physics/ContactImpacts.h"

namespace eng {

class Scene;
class Collider;
class GameObject;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

// Fixed here, in one place, because they change how many balls fall. Tuned for a
// field of up to 1200 balls of radius 0.1 stepped at 60 Hz on one core.
struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};  // units/s²
    // Contact solver passes per step. Four hold piles of balls at rest and cost about a
    // third less than Bullet's ten.
    int solverIterations = 4;
    // Sweep and prune over fixed bounds beats the dynamic tree when a thousand small
    // bodies move a little every step.
    bool sweepAndPruneBroadphase = true;
    Vec3 worldMin{-50.0f, -50.0f, -50.0f};  // broadphase bounds, units
    Vec3 worldMax{50.0f, 50.0f, 50.0f};
    int maxObjects = 8192;         // bodies, static colliders and zones in the world at once
    int contactPoolSize = 16384;   // touching pairs served without heap allocation
    float stepLength = 1.0f / 60.0f;  // seconds; the step drag values are converted for
    float sleepLinearSpeed = 0.05f;   // units/s below which a body may fall asleep
    float sleepAngularSpeed = 0.5f;   // radians/s below which a body may fall asleep
    float sleepDelay = 1.0f;          // seconds below both speeds before it sleeps
    float convexMargin = 0.01f;       // units of rounding on boxes, cylinders and hulls
    // Sliding speed below which static friction holds, units/s. A resting contact gains one
    // step of gravity (0.16 units/s) before the solver holds it, so it must count as resting.
    float stickingSpeed = 0.2f;
    float bounceThreshold = 2.0f;     // units/s of approach below which nothing bounces
    // Continuous collision (RigidBody::continuous) sweeps a body that moves more than
    // this part of its inner radius in one step.
    float continuousMotionFraction = 1.0f;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene, const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: apply queued component changes, push moved transforms and
    // kinematic targets into the world, simulate `dt` seconds as exactly one Bullet
    // step, write dynamic poses back, collect trigger changes.
    void Step(float dt);
    // Calls OnTriggerEnter/OnTriggerExit for the changes of the last step: exits first,
    // then entries, each ordered by when the zone object and then the body were created.
    // An entry is one per body and zone object however many of their shapes overlap;
    // the exit comes when the last one leaves. Each goes first to every component of
    // the body's object (other = the zone's first collider), then to every component of
    // the zone's object (other = the body's first collider); components need not be
    // enabled, their object must be active. A body or zone that is deactivated or
    // destroyed gets no further events and no exit; activation, moves and removals made
    // by the callbacks are applied once all calls are done.
    void DispatchEvents();

    // Closest hit along the ray among colliders whose layer is in `layerMask`, zones
    // included; `direction` need not be unit length, `maxDistance` may be infinite.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit) const;

    // Turns contacts between two layers off (or back on); rays still see both.
    void SetIgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    const PhysicsSettings& settings() const { return settings_; }

    // Hard new contacts between solids, for sound: off until asked for, then each step
    // keeps the strongest ones (ContactImpacts::kCapacity) of at least `minImpulse`
    // (mass × units/s). A threshold of 0 or less turns the reporting off again.
    void ReportImpacts(float minImpulse);
    std::span<const ContactImpact> impacts() const { return impacts_.impacts(); }

    // Heap allocations Bullet made in this process so far; lets tests and benchmarks
    // check that stepping allocates nothing once warm.
    static uint64_t BulletAllocationCount();

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    PhysicsSettings settings_;
    std::unique_ptr<Impl> impl_;
    ContactImpacts impacts_;
    float impactThreshold_ = 0.0f;  // 0: not collected
};

}  // namespace eng
