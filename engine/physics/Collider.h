#pragma once
// Collision shapes. A collider on an object with a RigidBody (or under one) is part
// of that body; one without a body is static and follows its transform when moved.
// Trigger colliders report entries and exits instead of colliding; the trigger
// colliders of one object form one zone. Shapes take the object's scale.
//
// Fields set right after AddComponent or activation take effect at the next physics
// step by themselves; later edits need ShapeChanged() (shape, center, isTrigger) or
// MaterialChanged() (surface).
#include <memory>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace eng {

struct ColliderHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
};

class Collider : public ComponentOf<Collider> {
public:
    static constexpr const char* kTypeName = "Collider";
    static void Describe(Fields<Collider>& f);

    Collider() = default;
    Collider(const Collider& other);

    // A zone: reports dynamic bodies entering and leaving, never kinematic or static
    // ones (the parts a zone rides on would otherwise pair with it every step).
    // A zone: reports dynamic bodies entering and leaving, never kinematic or static
    // ones (the parts a zone rides on would otherwise pair with it every step).
    bool isTrigger = false;
    Vec3 center{0.0f};  // local offset of the shape

    // The surface shared with other colliders, as assigned in the scene.
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material);
    // This collider's own surface: a copy of the shared one made on first use, so
    // that edits stay on this collider.
    PhysicMaterial& material();
    // Re-reads the surface after an edit of material() or of the shared material.
    void MaterialChanged();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    ColliderHandle handle() const { return handle_; }
    // Called by subclasses when a shape parameter changed after creation.
    void ShapeChanged();

protected:
    friend struct PhysicsWorldAccess;
    std::shared_ptr<PhysicMaterial> sharedMaterial_;
    bool ownsMaterial_ = false;
    ColliderHandle handle_;
};

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    static void Describe(Fields<SphereCollider>& f);
    float radius = 0.5f;
};

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    static void Describe(Fields<BoxCollider>& f);
    Vec3 size{1.0f, 1.0f, 1.0f};  // full extents
};

class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    static void Describe(Fields<CapsuleCollider>& f);
    float radius = 0.5f;
    float height = 2.0f;     // total, caps included
    int32_t direction = 1;   // 0 x, 1 y, 2 z
};

class CylinderCollider : public ComponentOf<CylinderCollider, Collider> {
public:
    static constexpr const char* kTypeName = "CylinderCollider";
    static void Describe(Fields<CylinderCollider>& f);
    float radius = 0.5f;
    float height = 1.0f;
    int32_t direction = 1;
};

// A mesh shape: convex hull of the mesh when `convex`, its convex pieces when the
// mesh carries them, else the triangle mesh itself (static or kinematic only).
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
public:
    static constexpr const char* kTypeName = "MeshCollider";
    static void Describe(Fields<MeshCollider>& f);
    std::shared_ptr<Mesh> mesh;
    bool convex = false;
};

}  // namespace eng
