#include "engine/physics/BulletWorld.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "engine/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ContactSurface.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

int LayerOf(const btBroadphaseProxy* proxy) {
    const auto* collisionObject = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* object = static_cast<const WorldObject*>(collisionObject->getUserPointer());
    if (!object || !object->object) return 0;
    const int layer = object->object->layer();
    return layer >= 0 && layer < 32 ? layer : 0;
}

}  // namespace

int CollisionMaskOf(int group) {
    switch (group) {
        case kGroupDynamic: return kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupTrigger;
        case kGroupKinematic: return kGroupDynamic;
        case kGroupStatic: return kGroupDynamic;
        case kGroupTrigger: return kGroupDynamic;
        default: return 0;
    }
}

void UseSphereBoxAlgorithm(btCollisionDispatcher& dispatcher) {
    // Stateless factories: one pair serves every world.
    static btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    static btSphereBoxCollisionAlgorithm::CreateFunc boxSphere = [] {
        btSphereBoxCollisionAlgorithm::CreateFunc swapped;
        swapped.m_swapped = true;
        return swapped;
    }();
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
}

bool BulletWorld::LayerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const bool groupsMeet = (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
                            (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    return groupsMeet && !owner->Ignores(LayerOf(proxy0), LayerOf(proxy1));
}

BulletWorld::BulletWorld(const PhysicsSettings& settings) {
    filter_.owner = this;
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = settings.contactPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = settings.contactPoolSize;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    UseSphereBoxAlgorithm(*dispatcher_);
    if (settings.sweepAndPruneBroadphase) {
        const auto handles = static_cast<unsigned short>(std::clamp(settings.maxObjects, 16, 65534));
        // Keeps a tree beside the sweep for rays and continuous collision: without it
        // every sweep of a fast body tests every object in the world.
        broadphase_ = std::make_unique<btAxisSweep3>(ToBt(settings.worldMin), ToBt(settings.worldMax), handles,
                                                     nullptr, false);
    } else {
        broadphase_ = std::make_unique<btDbvtBroadphase>();
    }
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    world_->setGravity(ToBt(settings.gravity));
    world_->setForceUpdateAllAabbs(false);  // sleeping and static objects keep their boxes
    btContactSolverInfo& solver = world_->getSolverInfo();
    solver.m_numIterations = std::max(1, settings.solverIterations);
    solver.m_restitutionVelocityThreshold = settings.bounceThreshold;
    // Bullet keeps these two process-wide; every world sets them the same way so that a
    // second run in the same process starts from the same state.
    gDeactivationTime = settings.sleepDelay;
    gDisableDeactivation = false;
    InstallContactSurfaceCallback();
}

BulletWorld::~BulletWorld() {
    // Whatever is still in the world belongs to the caller; detach it before the world goes.
    btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) world_->removeCollisionObject(objects[i]);
}

bool BulletWorld::SetIgnoreLayers(int layerA, int layerB, bool ignore) {
    const uint32_t before = ignored_[layerA];
    if (ignore) {
        ignored_[layerA] |= 1u << layerB;
        ignored_[layerB] |= 1u << layerA;
    } else {
        ignored_[layerA] &= ~(1u << layerB);
        ignored_[layerB] &= ~(1u << layerA);
    }
    return before != ignored_[layerA];
}

void BulletWorld::ReapplyLayerFilter() {
    // Re-creating every proxy re-asks the filter for every pair, in the world's order;
    // bodies wake, as what held them may be gone.
    btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        world_->refreshBroadphaseProxy(objects[i]);
        if (btRigidBody* body = btRigidBody::upcast(objects[i]); body && !body->isStaticOrKinematicObject())
            body->activate();
    }
}

}  // namespace eng
