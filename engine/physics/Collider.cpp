/*
 * Forwards a collider's lifecycle events and edits to the physics world it belongs to, and does
 * nothing when there is none. The collider itself holds only its parameters, its surface and
 * whether that surface is its own; what a change means for the simulation is decided in the world.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorldImpl.h"

namespace eng {
namespace {

// May return null, so callers test the result before use.
PhysicsWorld::Impl* WorldOf(const Collider& collider) { return PhysicsWorld::Impl::Of(collider); }

}  // namespace

void Collider::Describe(Fields<Collider>& f) {
    f("isTrigger", &Collider::isTrigger)("center", &Collider::center)("sharedMaterial", &Collider::sharedMaterial_);
}

// handle_ is left out on purpose of the list: the copy starts with an invalid handle instead of
// sharing the original's.
Collider::Collider(const Collider& other)
    : ComponentOf<Collider>(other),
      isTrigger(other.isTrigger),
      center(other.center),
      // A copy of a collider with its own surface gets its own surface too.
      sharedMaterial_(other.ownsMaterial_ && other.sharedMaterial_
                          ? std::make_shared<PhysicMaterial>(*other.sharedMaterial_)
                          : other.sharedMaterial_),
      ownsMaterial_(other.ownsMaterial_) {}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
    sharedMaterial_ = std::move(material);
    // The new surface counts as shared even if this collider had its own, so the next material()
    // call copies it before handing it out.
    ownsMaterial_ = false;
    MaterialChanged();
}

PhysicMaterial& Collider::material() {
    // Only the first call copies; later calls return the same instance, so the name gets its
    // suffix once. With no shared surface the copy starts from defaults.
    if (!ownsMaterial_) {
        auto own =
            sharedMaterial_ ? std::make_shared<PhysicMaterial>(*sharedMaterial_) : std::make_shared<PhysicMaterial>();
        own->name += " (Instance)";
        sharedMaterial_ = std::move(own);
        ownsMaterial_ = true;
    }
    // The caller edits it after this returns; the world reads it again before its next step.
    if (auto* world = WorldOf(*this)) world->ColliderMaterialTouched(*this);
    return *sharedMaterial_;
}

void Collider::MaterialChanged() {
    if (auto* world = WorldOf(*this)) world->ColliderMaterialChanged(*this);
}

void Collider::ShapeChanged() {
    if (auto* world = WorldOf(*this)) world->ColliderShapeChanged(*this);
}

void Collider::OnEnable() {
    if (auto* world = WorldOf(*this)) world->ColliderEnabled(*this);
}

void Collider::OnDisable() {
    if (auto* world = WorldOf(*this)) world->ColliderDisabled(*this);
}

void Collider::OnDestroy() {
    if (auto* world = WorldOf(*this)) world->ColliderDestroyed(*this);
}

void SphereCollider::Describe(Fields<SphereCollider>& f) { f("radius", &SphereCollider::radius); }

void BoxCollider::Describe(Fields<BoxCollider>& f) { f("size", &BoxCollider::size); }

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
    f("radius", &CapsuleCollider::radius)("height", &CapsuleCollider::height)("direction", &CapsuleCollider::direction);
}

void CylinderCollider::Describe(Fields<CylinderCollider>& f) {
    f("radius", &CylinderCollider::radius)("height", &CylinderCollider::height)("direction",
                                                                                &CylinderCollider::direction);
}

void MeshCollider::Describe(Fields<MeshCollider>& f) {
    f("mesh", &MeshCollider::mesh)("convex", &MeshCollider::convex);
}

}  // namespace eng
