#pragma once
// What the physics world keeps per collider and per collision object. Private to
// engine/physics: the components hold typed handles into these tables.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/Math.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ContactSurface.h"

namespace eng {

class Collider;
class GameObject;
class RigidBody;
struct PhysicsSettings;

inline constexpr uint32_t kNoRecord = UINT32_MAX;

struct ColliderRecord {
    Collider* component = nullptr;  // null once the slot is free
    uint32_t generation = 0;
    uint32_t serial = 0;             // creation order within the world
    uint32_t object = kNoRecord;     // the world object it is part of
    uint32_t ownStatic = kNoRecord;  // its own static object, kept for re-use
    ColliderShape shape;
    bool shapeBuilt = false;
    bool hasShape = false;
    bool surfaceStale = false;
    bool queued = false;  // waits in the world's resolve queue
    ContactSurface surface;
};

enum class WorldObjectKind : uint8_t {
    Dynamic,    // a RigidBody moved by the simulation
    Kinematic,  // a RigidBody moved by MovePosition/MoveRotation
    Static,     // one collider without a body
    Trigger,    // the trigger colliders of one scene object
};

// One Bullet collision object and the colliders that make up its shape. Bullet's user
// pointer on the collision object points here, so the slot's address must not move.
struct WorldObject {
    WorldObjectKind kind = WorldObjectKind::Static;
    bool used = false;
    uint32_t slot = 0;
    uint32_t generation = 0;
    uint32_t serial = 0;
    GameObject* object = nullptr;   // the body's, the static collider's or the trigger's object
    RigidBody* body = nullptr;      // bodies only
    uint32_t staticCollider = kNoRecord;  // statics only
    const PhysicsSettings* settings = nullptr;

    std::vector<uint32_t> colliders;       // attached collider records, by serial
    std::vector<uint32_t> childCollider;   // compound child index → collider record
    std::vector<ContactSurface> surfaces;  // compound child index → surface (one when not compound)

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> collisionObject;  // a btRigidBody for bodies
    btCollisionShape* shape = nullptr;                    // what the collision object uses now

    bool inWorld = false;
    bool evicted = false;      // left the scene while events were being sent; no more events
    bool dirty = false;        // queued for ApplyChanges
    bool queued = false;       // a body waiting in the world's resolve queue
    bool rebuild = true;       // shape or set-up must be rebuilt before it enters the world
    bool moved = false;        // moved or left this step: wake what rests on it
    bool awake = false;        // was awake at the last write-back
    bool hasChildObjects = false;  // some collider sits on a child object
    uint64_t stamp = 0;        // transform stamp after our last read or write
    uint64_t scaleCheckedAt = UINT64_MAX;  // Transform::scaleClock() when the scales last matched
    uint32_t listIndex = kNoRecord;  // position in the world's per-kind list
    WorldObjectKind listKind = WorldObjectKind::Static;  // the list it sits in

    btTransform newPose = btTransform::getIdentity();  // statics: where they go once sleepers are woken

    // Kinematic targets for the next step.
    bool hasTargetPosition = false;
    bool hasTargetRotation = false;
    Vec3 targetPosition{0.0f};
    Quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int idleSteps = 0;

    btRigidBody* rigidBody() const { return static_cast<btRigidBody*>(collisionObject.get()); }
    bool isBody() const { return kind == WorldObjectKind::Dynamic || kind == WorldObjectKind::Kinematic; }
    bool live() const { return used && inWorld && !evicted; }
};

}  // namespace eng
