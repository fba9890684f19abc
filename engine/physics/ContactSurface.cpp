/*
 * Works out friction, bounce and rolling friction for a contact point at the moment Bullet reports
 * it. The callback goes from the two collision objects to their WorldObject records, picks the
 * surface of the compound child that touched, and writes the combined values into the point. From
 * copies a material into the flat form that those records store, and InstallContactSurfaceCallback
 * hooks the callback into Bullet.
 */
#include "engine/physics/ContactSurface.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

const ContactSurface kDefaultSurface{};

const WorldObject* ObjectOf(const btCollisionObjectWrapper* wrapper) {
    return static_cast<const WorldObject*>(wrapper->getCollisionObject()->getUserPointer());
}

// Bullet hands the leaf of the shape tree to the callback; the wrapper right below the
// root names the compound child that touched.
int ChildIndexOf(const btCollisionObjectWrapper* wrapper) {
    // Climbs to the root and remembers the wrapper visited just before it. A wrapper without a
    // parent is the root itself, so the index is 0.
    const btCollisionObjectWrapper* child = nullptr;
    for (; wrapper->m_parent; wrapper = wrapper->m_parent) child = wrapper;
    return child ? child->m_index : 0;
}

const ContactSurface& SurfaceOf(const WorldObject* object, const btCollisionObjectWrapper* wrapper) {
    // An object without a record or surfaces gets the defaults, and an index outside the list
    // falls back to the first surface, so a contact ends up with usable values either way.
    if (!object || object->surfaces.empty()) return kDefaultSurface;
    if (object->surfaces.size() == 1) return object->surfaces.front();
    const int child = ChildIndexOf(wrapper);
    if (child < 0 || static_cast<size_t>(child) >= object->surfaces.size()) return object->surfaces.front();
    return object->surfaces[static_cast<size_t>(child)];
}

btVector3 PointVelocity(const btCollisionObject* object, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(object);
    // Objects that are not rigid bodies, such as static colliders, count as standing still.
    if (!body) return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

float SlidingSpeed(const btManifoldPoint& point, const btCollisionObject* a, const btCollisionObject* b) {
    btVector3 relative = PointVelocity(a, point.getPositionWorldOnA()) - PointVelocity(b, point.getPositionWorldOnB());
    // Removes the part of the motion along the normal, leaving the slide. A relative velocity of
    // (3, -4, 0) on a normal of (0, 1, 0) becomes (3, 0, 0), a speed of 3.
    relative -= point.m_normalWorldOnB * relative.dot(point.m_normalWorldOnB);
    return relative.length();
}

float StickingSpeed(const WorldObject* a, const WorldObject* b) {
    if (a && a->settings) return a->settings->stickingSpeed;
    if (b && b->settings) return b->settings->stickingSpeed;
    return PhysicsSettings{}.stickingSpeed;
}

// Called by Bullet for each contact point it adds or refreshes, so the values follow
// edits of a material and the switch between sticking and sliding.
bool CombineContactSurfaces(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int /*part0*/,
                            int /*index0*/, const btCollisionObjectWrapper* wrap1, int /*part1*/, int /*index1*/) {
    const WorldObject* object0 = ObjectOf(wrap0);
    const WorldObject* object1 = ObjectOf(wrap1);
    const ContactSurface& a = SurfaceOf(object0, wrap0);
    const ContactSurface& b = SurfaceOf(object1, wrap1);
    point.m_combinedRestitution = CombineSurfaceValues(a.bounciness, b.bounciness, a.bounceCombine, b.bounceCombine);
    float friction = CombineSurfaceValues(a.dynamicFriction, b.dynamicFriction, a.frictionCombine, b.frictionCombine);
    // The speed is worked out only when static and dynamic friction differ on one side at least;
    // otherwise both branches would give the same friction.
    if (a.frictionVaries() || b.frictionVaries()) {
        const float sliding = SlidingSpeed(point, wrap0->getCollisionObject(), wrap1->getCollisionObject());
        if (sliding < StickingSpeed(object0, object1))
            friction = CombineSurfaceValues(a.staticFriction, b.staticFriction, a.frictionCombine, b.frictionCombine);
    }
    point.m_combinedFriction = friction;
    // Bullet turns this into a torque limit against rolling on both tangent axes.
    point.m_combinedRollingFriction =
        CombineSurfaceValues(a.rollingFriction, b.rollingFriction, a.frictionCombine, b.frictionCombine);
    return true;
}

}  // namespace

ContactSurface ContactSurface::From(const PhysicMaterial* material) {
    ContactSurface s;
    if (!material) return s;
    s.dynamicFriction = material->dynamicFriction;
    s.staticFriction = material->staticFriction;
    s.bounciness = material->bounciness;
    s.rollingFriction = material->rollingFriction;
    s.frictionCombine = material->frictionCombine;
    s.bounceCombine = material->bounceCombine;
    return s;
}

float CombineSurfaceValues(float a, float b, CombineMode modeA, CombineMode modeB) {
    // The higher of the two modes decides for both surfaces: 0.6 with Average against 0.2 with
    // Minimum gives 0.2, not 0.4.
    switch (std::max(modeA, modeB)) {
        case CombineMode::Average: return 0.5f * (a + b);
        case CombineMode::Minimum: return std::min(a, b);
        case CombineMode::Multiply: return a * b;
        case CombineMode::Maximum: return std::max(a, b);
    }
    return 0.5f * (a + b);
}

// The hook is one global pointer of Bullet, so it serves every physics world in the process and
// replaces a callback set before.
void InstallContactSurfaceCallback() { gContactAddedCallback = &CombineContactSurfaces; }

}  // namespace eng
