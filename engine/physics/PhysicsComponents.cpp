/*
 * Registers the rigid body and the collider component types, the base Collider included, with the
 * component registry; a new physics component type needs its own line here.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace eng {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<RigidBody>();
    ComponentRegistry::Register<Collider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<CapsuleCollider>();
    ComponentRegistry::Register<CylinderCollider>();
    ComponentRegistry::Register<MeshCollider>();
}

}  // namespace eng
