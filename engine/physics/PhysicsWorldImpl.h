#pragma once
// The physics world's state behind PhysicsWorld: tables of colliders and collision
// objects, the Bullet world, trigger bookkeeping. Private to engine/physics; the
// component classes reach it through their scene's PhysicsWorld.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TriggerTracker.h"

namespace eng {

// The components' private handles, for the world's code only.
struct PhysicsWorldAccess {
    static BodyHandle& Handle(RigidBody& body) { return body.handle_; }
    static const BodyHandle& Handle(const RigidBody& body) { return body.handle_; }
    static ColliderHandle& Handle(Collider& collider) { return collider.handle_; }
    static Vec3& PendingVelocity(RigidBody& body) { return body.pendingVelocity_; }
    static Vec3& PendingAngularVelocity(RigidBody& body) { return body.pendingAngularVelocity_; }
};

struct PhysicsWorld::Impl {
    Impl(Scene& scene, const PhysicsSettings& settings);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The world of a component's scene, or null (a scene without an engine).
    static Impl* Of(const Component& component);

    // ---- component lifecycle ----
    // Changes are queued and take effect at the next Flush, so fields set right after
    // AddComponent count; the step, ray casts and body queries flush first.
    void ColliderEnabled(Collider& collider);
    void ColliderDisabled(Collider& collider);
    void ColliderDestroyed(Collider& collider);
    void ColliderShapeChanged(Collider& collider);
    void ColliderMaterialChanged(Collider& collider);
    // material() handed out the collider's own copy: read it again before the next step.
    void ColliderMaterialTouched(Collider& collider);
    void BodyChanged(RigidBody& body);  // enabled, disabled or switched kinematic
    void BodyDestroyed(RigidBody& body);

    // The body's world object, or null when it has none yet.
    WorldObject* Find(const RigidBody& body);
    // Applies queued changes unless events are being sent (then they wait for the end).
    void Flush();

    // ---- stepping and queries ----
    void Step(float dt);
    void DispatchEvents();
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit);
    void SetIgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    Collider* PrimaryCollider(const WorldObject& object) const;
    Collider* ColliderOfChild(const WorldObject& object, int child, bool fromMesh) const;

    // Read-only view for benchmarks that copy the world's bodies into a bare Bullet world.
    const btDiscreteDynamicsWorld& bulletWorld() const { return bullet_.world(); }

private:
    // Records.
    uint32_t RecordOf(Collider& collider, bool create);
    uint32_t ObjectOf(RigidBody& body, bool create);
    uint32_t NewObject(WorldObjectKind kind, GameObject* object);
    void FreeObject(uint32_t slot);
    uint32_t TriggerObjectFor(GameObject& object);
    uint32_t StaticObjectFor(uint32_t collider);

    // Which object each collider belongs to.
    uint32_t WantedObject(uint32_t collider);
    void ResolveCollider(uint32_t collider);
    void ResolveBody(uint32_t slot);
    void Attach(uint32_t collider, uint32_t slot);
    void Detach(uint32_t collider);
    void CollectColliders(GameObject& object, bool root);
    bool WantsWorld(const WorldObject& object) const;
    void MarkDirty(uint32_t slot);
    void QueueCollider(uint32_t collider);
    void QueueBody(uint32_t slot);
    bool AnyActiveCollider(const WorldObject& object) const;
    void MarkMoved(WorldObject& object);

    // Bringing Bullet in line with the records; waits while events are being sent.
    void ApplyChanges();
    bool EnsureShape(uint32_t collider, bool concaveAllowed);
    bool Compose(WorldObject& object);
    void Configure(WorldObject& object);
    void Insert(WorldObject& object);
    void Remove(WorldObject& object);
    btTransform PoseOf(const WorldObject& object) const;
    btTransform RelativePose(const WorldObject& object, const Collider& collider) const;
    bool ScaleChanged(WorldObject& object) const;
    bool ChildMoved(const WorldObject& object) const;

    // The step.
    void RefreshSurfaces();
    void PrepareKinematic(uint32_t slot);
    void PrepareDynamic(uint32_t slot);
    void PrepareStatic(uint32_t slot);
    void MoveStatics();
    void WakeTouching();
    void WriteBack();
    void CollectTriggers();
    void Deliver(const TriggerEvent& event);
    bool Live(const TriggerOverlap& pair) const;
    void Send(GameObject& target, Collider& other, bool enter, const TriggerOverlap& pair);

    std::vector<uint32_t>& ListOf(WorldObjectKind kind);

    Scene& scene_;
    const PhysicsSettings& settings_;
    BulletWorld bullet_;
    TriggerTracker triggers_;

    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<uint32_t> freeColliders_;
    std::vector<uint32_t> deadColliders_;  // freed after the next ApplyChanges
    std::vector<std::unique_ptr<WorldObject>> objects_;
    std::vector<uint32_t> freeObjects_;
    std::unordered_map<const GameObject*, uint32_t> triggerObjects_;

    std::vector<uint32_t> dynamicList_;
    std::vector<uint32_t> kinematicList_;
    std::vector<uint32_t> staticList_;  // static colliders and trigger objects
    // Beside staticList_, entry for entry: the step checks every static each time, and
    // reading these in a row spares it a walk through each object's record.
    struct StaticStamp {
        const Transform* transform;
        const Transform* parent;  // as of the last look at `transform`
        uint64_t stamp;           // the object's stamp
    };
    std::vector<StaticStamp> staticStamps_;
    uint64_t staticWritesSeen_ = UINT64_MAX;  // Transform::staticWrites() at the last step
    std::vector<uint32_t> queuedColliders_;
    std::vector<uint32_t> queuedBodies_;
    std::vector<uint32_t> dirty_;
    std::vector<uint32_t> moved_;
    std::vector<uint32_t> movingStatics_;
    std::vector<uint32_t> staleSurfaces_;
    std::vector<Collider*> scratchColliders_;
    std::vector<uint32_t> scratchRecords_;

    uint32_t nextSerial_ = 0;
    // Dynamic bodies asleep at the last write-back. Bodies fall asleep only inside
    // Bullet's step, so none asleep then means none to wake until the next one.
    size_t sleepingBodies_ = 0;
    bool dispatching_ = false;
    bool layerFilterStale_ = false;
};

}  // namespace eng
