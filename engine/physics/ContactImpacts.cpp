/*
 * Gathers the hard new touches of a finished physics step from Bullet's contact manifolds into a
 * fixed list sorted by impulse. Collect empties the list, walks the manifolds, filters their
 * points by age, impulse and contact response, and passes the rest to Keep, which holds the order.
 * It must run after the simulation step, because the solver's impulses are read from the contact
 * points.
 */
#include "engine/physics/ContactImpacts.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/physics/PhysicsRecords.h"

namespace eng {
namespace {

// A point Bullet added in this step has been refreshed once, at the end of the
// narrow phase that found it.
constexpr int kNewPointLifeTime = 1;

GameObject* ObjectOf(const btCollisionObject* o) {
    const auto* record = static_cast<const WorldObject*>(o->getUserPointer());
    return record ? record->object : nullptr;
}

}  // namespace

void ContactImpacts::Collect(const btDiscreteDynamicsWorld& world, float minImpulse) {
    count_ = 0;
    const btDispatcher* dispatcher = world.getDispatcher();
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = const_cast<btDispatcher*>(dispatcher)->getManifoldByIndexInternal(m);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (!a->hasContactResponse() || !b->hasContactResponse()) continue;  // zones push nothing
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getLifeTime() > kNewPointLifeTime || point.getAppliedImpulse() < minImpulse) continue;
            // The moving body first.
            const bool swap = a->isStaticOrKinematicObject() && !b->isStaticOrKinematicObject();
            const btVector3& at = point.getPositionWorldOnB();
            Keep({ObjectOf(swap ? b : a), ObjectOf(swap ? a : b), Vec3(at.x(), at.y(), at.z()), point.getAppliedImpulse()});
        }
    }
}

// Insertion into a list sorted from strong to weak. A full list gives up its last, weakest entry,
// and an impact no stronger than that one is dropped. With 9, 5, 2 stored, a new 5 starts at index
// 3, shifts the 2 down and stops at its equal, giving 9, 5, 5, 2.
void ContactImpacts::Keep(const ContactImpact& impact) {
    if (count_ == kCapacity && impact.impulse <= impacts_[count_ - 1].impulse) return;
    size_t at = count_ < kCapacity ? count_++ : count_ - 1;
    for (; at > 0 && impacts_[at - 1].impulse < impact.impulse; --at) impacts_[at] = impacts_[at - 1];
    impacts_[at] = impact;
}

}  // namespace eng
