/*
 * Builds the benchmark field directly from Bullet objects and steps it. The constructor sets up
 * the world from the physics settings, then adds the static boxes, the zone, the two kinematic
 * bodies and the balls. Step poses the kinematic bodies from the field's time functions and
 * advances the world, and the two counts read the ball list that the constructor filled. The field
 * is kept by reference, so it must outlive this world.
 */
#include "bench/BareBulletWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletWorld.h"

namespace bench {
namespace {

btVector3 Bt(const eng::Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const eng::Quat& q) { return {q.x, q.y, q.z, q.w}; }

// The same groups as the engine's: bodies meet everything, the rest only bodies.
constexpr int kDynamic = 1, kKinematic = 2, kStatic = 4, kTrigger = 8;

}  // namespace

// Bullet links these parts by raw pointer, so the member order matters. Members are destroyed in
// reverse: the objects and shapes go first, then the world, then the solver, broadphase,
// dispatcher and configuration it was built on.
struct BareBulletWorld::Parts {
    explicit Parts(const BenchField& f) : field(f) {}
    btRigidBody& AddBody(btCollisionShape& shape, const btTransform& pose, float mass, int group, int mask);

    const BenchField& field;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Borrowed pointers, as are pusher and disc; the bodies are owned by objects.
    std::vector<btRigidBody*> balls;
    btRigidBody* pusher = nullptr;
    btRigidBody* disc = nullptr;
};

BareBulletWorld::BareBulletWorld(const BenchField& field, const eng::PhysicsSettings& settings)
    : parts_(std::make_unique<Parts>(field)) {
    Parts& p = *parts_;
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = settings.contactPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = settings.contactPoolSize;
    p.configuration = std::make_unique<btDefaultCollisionConfiguration>(info);
    p.dispatcher = std::make_unique<btCollisionDispatcher>(p.configuration.get());
    eng::UseSphereBoxAlgorithm(*p.dispatcher);
    if (settings.sweepAndPruneBroadphase) {
        // The handle count is an unsigned short, so it is clamped before the cast: a maxObjects of
        // 100000 becomes 65534 instead of wrapping round.
        p.broadphase = std::make_unique<btAxisSweep3>(
            Bt(settings.worldMin), Bt(settings.worldMax),
            static_cast<unsigned short>(std::clamp(settings.maxObjects, 16, 65534)), nullptr, false);
    } else {
        p.broadphase = std::make_unique<btDbvtBroadphase>();
    }
    p.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    p.world = std::make_unique<btDiscreteDynamicsWorld>(p.dispatcher.get(), p.broadphase.get(), p.solver.get(),
                                                        p.configuration.get());
    p.world->setGravity(Bt(settings.gravity));
    // The step then refreshes the boxes of active objects only, so resting bodies and sleeping
    // statics cost nothing here.
    p.world->setForceUpdateAllAabbs(false);
    p.world->getSolverInfo().m_numIterations = settings.solverIterations;
    p.world->getSolverInfo().m_restitutionVelocityThreshold = settings.bounceThreshold;
    // This is a Bullet global, so it sets the sleep delay for other Bullet worlds in the process
    // too.
    gDeactivationTime = settings.sleepDelay;

    // Friction multiplies here; the square root gives the engine's average of two 0.6 surfaces.
    const float friction = std::sqrt(BenchField::kFriction);
    // Bullet takes half extents, hence the 0.5. The margin is capped at half the smallest half
    // extent so that it fits inside thin boxes: a disc sector 0.05 high has a half extent of 0.025
    // and gets a margin of at most 0.0125. The returned reference stays valid while the vector
    // grows, because the shape itself lives on the heap.
    auto boxShape = [&p, &settings](const eng::Vec3& size) -> btBoxShape& {
        p.shapes.push_back(std::make_unique<btBoxShape>(Bt(0.5f * size)));
        const float smallest = 0.5f * std::min({size.x, size.y, size.z});
        p.shapes.back()->setMargin(std::min(settings.convexMargin, 0.5f * smallest));
        return static_cast<btBoxShape&>(*p.shapes.back());
    };
    for (const BenchBox& b : field.statics) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&boxShape(b.size));
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(b.center)));
        object->setFriction(friction);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->forceActivationState(ISLAND_SLEEPING);
        p.world->addCollisionObject(object.get(), kStatic, kDynamic);
        p.objects.push_back(std::move(object));
    }
    {
        auto zone = std::make_unique<btCollisionObject>();
        zone->setCollisionShape(&boxShape(field.zone.size));
        zone->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(field.zone.center)));
        // Without contact response the overlaps are still found, but the solver does not push the
        // balls out of the zone.
        zone->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        p.world->addCollisionObject(zone.get(), kTrigger, kDynamic);
        p.objects.push_back(std::move(zone));
    }

    // The activation state is set after AddBody because adding a massless body puts it to sleep.
    // Bullet derives no speed for a sleeping kinematic body, so the balls would not be carried
    // along by it.
    auto kinematic = [&p, friction](btCollisionShape& shape, const btTransform& pose) {
        btRigidBody& body = p.AddBody(shape, pose, 0.0f, kKinematic, kDynamic);
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setFriction(friction);
        return &body;
    };
    p.pusher =
        kinematic(boxShape(field.pusher.size), btTransform(btQuaternion::getIdentity(), Bt(field.pusher.center)));
    auto disc = std::make_unique<btCompoundShape>();
    const int sectors = static_cast<int>(field.discSectors.size());
    for (int i = 0; i < sectors; ++i) {
        const eng::Quat yaw = glm::angleAxis(BenchField::SectorYaw(i, sectors), eng::Vec3(0, 1, 0));
        // The centre is turned by the same yaw as the box. With 8 sectors, sector 2 has a yaw of
        // 90 degrees and its centre moves from (0.3, 0, 0) to (0, 0, -0.3).
        disc->addChildShape(btTransform(Bt(yaw), Bt(yaw * field.discSectors[i].center)),
                            &boxShape(field.discSectors[i].size));
    }
    // Taken before the move, which leaves disc empty.
    btCollisionShape& discShape = *disc;
    p.shapes.push_back(std::move(disc));
    p.disc = kinematic(discShape, btTransform(btQuaternion::getIdentity(), Bt(field.discCenter)));

    p.shapes.push_back(std::make_unique<btSphereShape>(BenchField::kBallRadius));
    btCollisionShape& ball = *p.shapes.back();
    // Bullet scales spin by (1 - damping)^dt in a step, so the damping is solved from the share to
    // be kept. With a step of 0.02 that share is 0.999, the damping is 1 - 0.999^50, about 0.049,
    // and 0.951^0.02 gives 0.999 again.
    const float keptPerStep = 1.0f - BenchField::kAngularDrag * settings.stepLength;
    const float angularDamping = 1.0f - std::pow(keptPerStep, 1.0f / settings.stepLength);
    for (const eng::Vec3& at : field.balls) {
        btRigidBody& body = p.AddBody(ball, btTransform(btQuaternion::getIdentity(), Bt(at)), 1.0f, kDynamic,
                                      kDynamic | kKinematic | kStatic | kTrigger);
        body.setFriction(friction);
        body.setDamping(0.0f, angularDamping);
        body.setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
        p.balls.push_back(&body);
    }
}

// The objects would be destroyed before the world, which still points at them, so they are taken
// out first. The call handles rigid bodies as well as plain objects.
BareBulletWorld::~BareBulletWorld() {
    for (auto& object : parts_->objects) parts_->world->removeCollisionObject(object.get());
}

// Needs the world to exist and keeps ownership in objects. Zero mass leaves the inertia at zero
// and makes the body immovable. The interpolation pose is set too, or a kinematic body would seem
// to have jumped from the origin in its first step.
btRigidBody& BareBulletWorld::Parts::AddBody(btCollisionShape& shape, const btTransform& pose, float mass, int group,
                                             int mask) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) shape.calculateLocalInertia(mass, inertia);
    auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia));
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    btRigidBody& ref = *body;
    world->addRigidBody(body.get(), group, mask);
    objects.push_back(std::move(body));
    return ref;
}

void BareBulletWorld::Step(float seconds, float dt) {
    Parts& p = *parts_;
    // Kinematic targets: Bullet derives their speed from the pose change over the step.
    p.pusher->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(p.field.PusherPosition(seconds))));
    p.disc->setWorldTransform(btTransform(Bt(p.field.DiscRotation(seconds)), Bt(p.field.discCenter)));
    // Zero substeps make Bullet take a single step of exactly dt, with no leftover time carried to
    // the next call.
    p.world->stepSimulation(dt, 0, dt);
}

// A ball that is only due to fall asleep still counts as awake.
int BareBulletWorld::awakeBalls() const {
    const auto& balls = parts_->balls;
    return static_cast<int>(
        std::count_if(balls.begin(), balls.end(), [](const btRigidBody* b) { return b->isActive(); }));
}

int BareBulletWorld::lostBalls() const {
    const auto& balls = parts_->balls;
    return static_cast<int>(std::count_if(balls.begin(), balls.end(), [](const btRigidBody* b) {
        return b->getWorldTransform().getOrigin().y() < BenchField::kLostBelow;
    }));
}

}  // namespace bench
