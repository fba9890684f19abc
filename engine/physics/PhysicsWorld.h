#pragma once
// The physics world behind the engine: Bullet lives in the .cpp files only; game
// code talks to RigidBody and Collider components and to the queries below.
#include <cstdint>
#include <memory>

#include "engine/Math.h"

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

// Fixed here, in one place, because they change how many balls fall.
struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};  // units/s²
    int solverIterations = 4;
    bool sweepAndPruneBroadphase = true;
    Vec3 worldMin{-50.0f, -50.0f, -50.0f};  // broadphase bounds
    Vec3 worldMax{50.0f, 50.0f, 50.0f};
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene, const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: push moved transforms and kinematic targets into the world,
    // simulate `dt` seconds, write dynamic poses back, collect trigger changes.
    void Step(float dt);
    // Calls OnTriggerEnter/OnTriggerExit for the changes of the last step. Scene
    // changes made by those calls (activation, removal) are applied after it.
    void DispatchEvents();

    // Closest hit along the ray among colliders whose layer is in `layerMask`.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit) const;

    void SetIgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    const PhysicsSettings& settings() const { return settings_; }

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    PhysicsSettings settings_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
