#pragma once
// The Bullet objects of one physics world, set up from PhysicsSettings, and the filter
// that keeps ignored layer pairs and pointless pairs (static against static) out of
// the broadphase. Private to engine/physics: only its .cpp files include this.
#include <array>
#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>

namespace eng {

struct PhysicsSettings;

// Collision filter groups: who may touch whom before layers are asked. Trigger zones
// meet dynamic bodies only: a kinematic or static body in a zone is never reported, so
// zones on moving parts cost no narrowphase against the parts that carry them.
enum CollisionGroup : int {
    kGroupDynamic = 1 << 0,
    kGroupKinematic = 1 << 1,
    kGroupStatic = 1 << 2,
    kGroupTrigger = 1 << 3,
};

int CollisionMaskOf(int group);

// Ball against box in closed form; Bullet's default configuration sends the pair
// through GJK at several times the cost. Same rounded box, same contact depth.
void UseSphereBoxAlgorithm(btCollisionDispatcher& dispatcher);

class BulletWorld {
public:
    explicit BulletWorld(const PhysicsSettings& settings);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& world() { return *world_; }
    const btDiscreteDynamicsWorld& world() const { return *world_; }
    btCollisionDispatcher& dispatcher() { return *dispatcher_; }

    // True when the matrix changed.
    bool SetIgnoreLayers(int layerA, int layerB, bool ignore);
    bool Ignores(int layerA, int layerB) const { return (ignored_[layerA] >> layerB) & 1u; }
    // After a change of the matrix: drops pairs that are now ignored and lets the
    // broadphase find pairs that are allowed again.
    void ReapplyLayerFilter();

private:
    struct LayerFilter : btOverlapFilterCallback {
        const BulletWorld* owner = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    };

    std::array<uint32_t, 32> ignored_{};
    LayerFilter filter_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

}  // namespace eng
