/*
 * Keeps a plain Bullet copy of an engine physics world and steps it along the same course, so the
 * load of the two can be compared. Follow checks the engine's objects against their twins and
 * queues the differences as one batch; Step applies the next batch, adds the balls' extra gravity
 * and simulates. Snapshot and Sync copy the full state of the dynamic bodies across, which Follow
 * does not do for ordinary motion. Shapes are shared with the engine, so its world must outlive
 * this one.
 */
#include "bench/MachineBareWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "core/Constants.h"
#include "engine/Object.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "playfield/Ball.h"

namespace bench {
namespace {

// The kind decides what the copy is: the first two become plain collision objects, the last two
// rigid bodies.
enum class TwinKind : uint8_t { Static, Trigger, Kinematic, Dynamic };

enum class ChangeKind : uint8_t {
    Enter,    // the engine's object entered its world: the same here, at its pose
    Leave,    // it left its world
    Pose,     // a static, zone or kinematic body stands elsewhere (or changed activation)
    Place,    // a dynamic body was put somewhere by game code rather than moved
    Gravity,  // a ball's extra gravity changed
};

// A dynamic body of the engine's world as it stood between two steps.
struct BodyState {
    uint32_t twin = 0;
    int activation = ACTIVE_TAG;
    float deactivationTime = 0.0f;
    btTransform pose = btTransform::getIdentity();
    btTransform interpolation = btTransform::getIdentity();
    btVector3 linear{0, 0, 0};
    btVector3 angular{0, 0, 0};
};

// Holds copies of the values as Follow saw them. Several steps may be queued before the first is
// applied, and by then the engine's object may have moved on or be gone.
struct Change {
    uint32_t twin = 0;
    ChangeKind kind = ChangeKind::Pose;
    bool jump = false;  // kinematic: the pose was written, not moved to
    int activation = ACTIVE_TAG;
    float extraGravity = 0.0f;
    btTransform pose = btTransform::getIdentity();
    btVector3 linear{0, 0, 0};
    btVector3 angular{0, 0, 0};
};

// One engine collision object and its bare copy.
struct Twin {
    // After the object has left the engine's world this is no more than a lookup key and must not
    // be read through.
    const btCollisionObject* engine = nullptr;
    const btCollisionShape* shape = nullptr;  // the engine's, shared
    std::unique_ptr<btCollisionObject> bare;   // a btRigidBody for bodies
    TwinKind kind = TwinKind::Static;
    int group = 0;
    int mask = 0;
    // inEngine changes when Follow runs, inBare when Step applies the change, so the two differ
    // while steps are queued.
    bool inEngine = false;  // in the engine's world at the last Follow
    bool inBare = false;
    // Number of the last Follow that met the object; an older number means that it has left.
    uint64_t seenAt = 0;
    btTransform last = btTransform::getIdentity();  // engine pose at the last Follow
    int lastActivation = 0;
    btVector3 gravity{0, 0, 0};  // the engine body's own, units/s²
    const game::Ball* ball = nullptr;
    float extraGravity = 0.0f;  // units/s² downward, applied before each bare step
    // Where the game last put this ball: a bare ball lost on its own goes back there, as
    // the game puts its lost balls back in play.
    bool placed = false;
    btTransform placedPose = btTransform::getIdentity();
    btVector3 placedLinear{0, 0, 0};

    bool isBody() const { return kind == TwinKind::Kinematic || kind == TwinKind::Dynamic; }
    // Null for statics and triggers, which have no btRigidBody behind them.
    btRigidBody* body() const { return isBody() ? &rigid() : nullptr; }
    btRigidBody& rigid() const { return static_cast<btRigidBody&>(*bare); }  // bodies only
};

// A kinematic body or moved static that stands within this of its last pose did not move.
constexpr float kSamePose = 1.0e-6f;
// A ball further than its speed explains from where it was was placed (PassWatch's rule).
constexpr float kJumpSlack = 0.05f;
// Bare balls that fall this far below the machine are gone: nothing down there stops them.
constexpr float kLostDepth = 1.0f;

// Compares squared lengths, which saves the roots, and the rotation row by row, so a body that
// turns on the spot counts as moved.
bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kSamePose * kSamePose) return false;
    const btMatrix3x3& ra = a.getBasis();
    const btMatrix3x3& rb = b.getBasis();
    for (int r = 0; r < 3; ++r)
        if ((ra[r] - rb[r]).length2() > kSamePose * kSamePose) return false;
    return true;
}

// The order of the tests matters. A zone may also carry the static or kinematic flag, so the
// contact response flag is looked at first. A rigid body flagged static ends up as Static and is
// copied as a plain object.
TwinKind KindOf(const btCollisionObject& object) {
    if (object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return TwinKind::Trigger;
    if (object.isKinematicObject()) return TwinKind::Kinematic;
    if (btRigidBody::upcast(&object) && !object.isStaticObject()) return TwinKind::Dynamic;
    return TwinKind::Static;
}

// Without the engine's callback: Bullet multiplies the two objects' values, and the
// product of square roots is near the engine's average for surfaces alike. Friction
// takes the static value, as most contacts in a pile rest.
float BareSurfaceValue(float value) { return std::sqrt(std::max(value, 0.0f)); }

// Only the first surface is used, so a body made of several surfaces gets the values of that one
// throughout. Null when there is no record or it has no surfaces.
const eng::ContactSurface* SurfaceOf(const btCollisionObject& object) {
    const auto* record = static_cast<const eng::WorldObject*>(object.getUserPointer());
    return record && !record->surfaces.empty() ? &record->surfaces.front() : nullptr;
}

const eng::GameObject* OwnerOf(const btCollisionObject& object) {
    const auto* record = static_cast<const eng::WorldObject*>(object.getUserPointer());
    return record ? record->object : nullptr;
}

// Zero for no ball, one not yet started or one stopped, which makes Step leave it alone. When dt
// is one game frame, 1 / FPS, the factor is 1 and m_nGravity comes through unchanged.
float ExtraGravityOf(const game::Ball* ball, float dt) {
    if (!ball || !ball->isStarted || ball->isStopped) return 0.0f;
    return ball->m_nGravity * static_cast<float>(game::Constants::Value::FPS) * dt;
}

}  // namespace

struct MachineBareWorld::Parts {
    Parts(eng::PhysicsWorld& physics, bool engineSurfaces);
    ~Parts();
    Parts(const Parts&) = delete;
    Parts& operator=(const Parts&) = delete;

    uint32_t AddTwin(const btCollisionObject& engine);
    void Insert(Twin& twin);
    void Remove(Twin& twin);
    void Apply(const Change& change);
    void Queue(const Twin& twin, uint32_t index, ChangeKind kind);
    void Record(const Twin& twin, uint32_t index);
    void Restore(const BodyState& state);

    // This callback replaces Bullet's own group and mask test, so it has to repeat it before
    // looking at layers. Ignoring layers 3 and 5 sets bit 5 of ignored[3], and the shift by 5
    // brings that bit down to be tested.
    struct LayerFilter : btOverlapFilterCallback {
        std::array<uint32_t, 32> ignored{};
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            const bool groupsMeet = (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
                                    (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
            return groupsMeet && !((ignored[Layer(proxy0)] >> Layer(proxy1)) & 1u);
        }
        // AddTwin stores the layer as the user index and keeps it within 0 to 31, which the array
        // access and the shift rely on.
        static uint32_t Layer(const btBroadphaseProxy* proxy) {
            return static_cast<uint32_t>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
        }
    };

    const btDiscreteDynamicsWorld& engineWorld;
    float dt;
    bool useEngineSurfaces;
    LayerFilter filter;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    // Entries are never erased, not even for objects that left, so an index held in changes,
    // balls, snapshot or twinOf keeps meaning the same twin.
    std::vector<Twin> twins;
    std::unordered_map<const btCollisionObject*, uint32_t> twinOf;
    std::vector<uint32_t> balls;  // twins with a Ball
    // Minus infinity means that no ball counts as lost until the constructor finds a fixed object
    // to measure from.
    float lostBelow = -std::numeric_limits<float>::infinity();
    uint64_t follows = 0;
    int rebuilt = 0;
    int redropped = 0;
    const Twin* lastPlaced = nullptr;  // the ball the game put back in play last

    // Steps queued by Follow: changes[stepEnds[k - 1] .. stepEnds[k]) belong to step k.
    std::vector<Change> changes;
    // With ends of 3, 3 and 7 the first step takes changes 0 to 2, the second takes none and the
    // third takes 3 to 6.
    std::vector<size_t> stepEnds;
    size_t nextStep = 0;
    std::vector<BodyState> snapshot;  // taken and not yet restored
};

// Copies the settings, filters and solver values, then makes a twin of each object already in the
// engine's world and inserts it at once, so the first Follow has only later differences to queue.
MachineBareWorld::Parts::Parts(eng::PhysicsWorld& physics, bool engineSurfaces)
    : engineWorld(physics.impl().bulletWorld()), dt(physics.settings().stepLength), useEngineSurfaces(engineSurfaces) {
    const eng::PhysicsSettings& settings = physics.settings();
    // The layer table is read once; later changes to it in the engine do not reach the copy.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            if (physics.GetIgnoreLayerCollision(a, b)) filter.ignored[static_cast<size_t>(a)] |= 1u << b;
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = settings.contactPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = settings.contactPoolSize;
    configuration = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    eng::UseSphereBoxAlgorithm(*dispatcher);
    if (settings.sweepAndPruneBroadphase) {
        const auto handles = static_cast<unsigned short>(std::clamp(settings.maxObjects, 16, 65534));
        broadphase = std::make_unique<btAxisSweep3>(
            btVector3(settings.worldMin.x, settings.worldMin.y, settings.worldMin.z),
            btVector3(settings.worldMax.x, settings.worldMax.y, settings.worldMax.z), handles, nullptr, false);
    } else {
        broadphase = std::make_unique<btDbvtBroadphase>();
    }
    // Set before any object is added, because Bullet asks the filter when an overlapping pair is
    // first made.
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    world->setGravity(engineWorld.getGravity());
    world->setForceUpdateAllAabbs(false);
    // Taking over the whole solver record keeps iterations and thresholds equal to the engine's,
    // with no list of fields to maintain.
    world->getSolverInfo() = engineWorld.getSolverInfo();

    const btCollisionObjectArray& objects = engineWorld.getCollisionObjectArray();
    twins.reserve(static_cast<size_t>(objects.size()) + 256);
    twinOf.reserve(static_cast<size_t>(objects.size()) + 256);
    changes.reserve(1 << 16);
    stepEnds.reserve(1024);
    snapshot.reserve(static_cast<size_t>(objects.size()) + 256);
    float lowest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < objects.size(); ++i) {
        Twin& twin = twins[AddTwin(*objects[i])];
        twin.seenAt = follows;
        Insert(twin);
        // Only objects that do not fall freely mark the bottom of the machine. If the lowest of
        // their boxes ends at y = -2, balls are lost below -3.
        if (twin.kind != TwinKind::Dynamic) {
            btVector3 lo, hi;
            twin.shape->getAabb(twin.last, lo, hi);
            lowest = std::min(lowest, lo.y());
        }
    }
    if (std::isfinite(lowest)) lostBelow = lowest - kLostDepth;
}

// The twins are destroyed before the world, being declared after it, so the copies have to leave
// the world while they still exist.
MachineBareWorld::Parts::~Parts() {
    for (Twin& twin : twins) Remove(twin);
}

// Makes the copy but does not put it into the bare world; Insert does that, either at once in the
// constructor or later through a queued Enter. The engine object must be in its world, because
// group and mask are read from its broadphase handle.
uint32_t MachineBareWorld::Parts::AddTwin(const btCollisionObject& engine) {
    const auto index = static_cast<uint32_t>(twins.size());
    Twin& twin = twins.emplace_back();
    twin.engine = &engine;
    twin.shape = engine.getCollisionShape();
    twin.kind = KindOf(engine);
    twin.group = engine.getBroadphaseHandle()->m_collisionFilterGroup;
    twin.mask = engine.getBroadphaseHandle()->m_collisionFilterMask;
    twin.inEngine = true;
    twin.last = engine.getWorldTransform();
    twin.lastActivation = engine.getActivationState();
    // If the address was known before, it now leads to the new twin; the old one stays in twins
    // under its own index.
    twinOf[&engine] = index;

    // Shared, never changed by the bare world: stepping only reads shapes.
    auto* shape = const_cast<btCollisionShape*>(twin.shape);
    if (twin.kind == TwinKind::Static || twin.kind == TwinKind::Trigger) {
        twin.bare = std::make_unique<btCollisionObject>();
    } else {
        const auto& source = static_cast<const btRigidBody&>(engine);
        // Bullet stores the inverse mass. Zero stands for an immovable body and is passed on as
        // mass zero, which also avoids the division.
        const float mass = source.getInvMass() > 0.0f ? 1.0f / source.getInvMass() : 0.0f;
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, source.getLocalInertia());
        auto body = std::make_unique<btRigidBody>(info);
        body->setFlags(source.getFlags());
        body->setDamping(source.getLinearDamping(), source.getAngularDamping());
        body->setSleepingThresholds(source.getLinearSleepingThreshold(), source.getAngularSleepingThreshold());
        body->setCcdMotionThreshold(source.getCcdMotionThreshold());
        body->setCcdSweptSphereRadius(source.getCcdSweptSphereRadius());
        body->setLinearVelocity(source.getLinearVelocity());
        body->setAngularVelocity(source.getAngularVelocity());
        body->setDeactivationTime(source.getDeactivationTime());
        // Kept for Insert, as adding a body to a world overwrites its gravity.
        twin.gravity = source.getGravity();
        twin.bare = std::move(body);
    }
    btCollisionObject& bare = *twin.bare;
    bare.setCollisionShape(shape);
    if (useEngineSurfaces) {
        // The engine's callback finds the surfaces through the user pointer.
        bare.setCollisionFlags(engine.getCollisionFlags());
        bare.setUserPointer(engine.getUserPointer());
    } else {
        // With the flag cleared Bullet does not call the contact callback on this object's
        // account, and the friction and restitution set below are combined by multiplying.
        bare.setCollisionFlags(engine.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    }
    bare.setWorldTransform(twin.last);
    bare.setInterpolationWorldTransform(engine.getInterpolationWorldTransform());
    bare.setContactProcessingThreshold(engine.getContactProcessingThreshold());
    const eng::GameObject* owner = OwnerOf(engine);
    const int layer = owner ? owner->layer() : 0;
    // A layer outside 0 to 31 falls back to 0, since it is used as an array index and a shift
    // count.
    bare.setUserIndex(layer >= 0 && layer < 32 ? layer : 0);
    if (const eng::ContactSurface* surface = SurfaceOf(engine)) {
        // Two surfaces of 0.6 each get about 0.775, and the product Bullet forms is 0.6 again.
        // Without a surface record Bullet's defaults stay.
        bare.setFriction(BareSurfaceValue(surface->staticFriction));
        bare.setRestitution(BareSurfaceValue(surface->bounciness));
    }
    // A rebuilt ball gets a second entry in balls. The old entry does no harm once its twin is out
    // of the bare world, because users of the list test inBare.
    if (twin.kind == TwinKind::Dynamic && owner) {
        twin.ball = owner->GetComponent<game::Ball>();
        if (twin.ball) {
            twin.extraGravity = ExtraGravityOf(twin.ball, dt);
            balls.push_back(index);
        }
    }
    return index;
}

// Does nothing for a twin that is already in, so callers need not check.
void MachineBareWorld::Parts::Insert(Twin& twin) {
    if (twin.inBare) return;
    if (btRigidBody* body = twin.body()) {
        world->addRigidBody(body, twin.group, twin.mask);
        // Adding gives every body the world's gravity; the engine's own stands.
        body->setGravity(twin.gravity);
    } else {
        world->addCollisionObject(twin.bare.get(), twin.group, twin.mask);
    }
    // Done after adding, which itself puts static bodies to sleep. The forced call is needed
    // because the plain setter refuses to leave the states that disable deactivation or
    // simulation.
    twin.bare->forceActivationState(twin.lastActivation);
    twin.inBare = true;
}

// Safe to repeat: the second call finds inBare false and returns. The twin and its copy are kept,
// so a later Enter can insert them again.
void MachineBareWorld::Parts::Remove(Twin& twin) {
    if (!twin.inBare) return;
    if (btRigidBody* body = twin.body()) world->removeRigidBody(body);
    else world->removeCollisionObject(twin.bare.get());
    twin.inBare = false;
}

// Reads the engine's object at the time of the call, so except for Leave the object must still be
// alive.
void MachineBareWorld::Parts::Queue(const Twin& twin, uint32_t index, ChangeKind kind) {
    Change& c = changes.emplace_back();
    c.twin = index;
    c.kind = kind;
    if (kind == ChangeKind::Leave) return;  // the engine may have freed its object already
    c.pose = twin.engine->getWorldTransform();
    c.activation = twin.engine->getActivationState();
    c.extraGravity = twin.extraGravity;
    if (const btRigidBody* body = btRigidBody::upcast(twin.engine)) {
        c.linear = body->getLinearVelocity();
        c.angular = body->getAngularVelocity();
        // A kinematic body that stands elsewhere without any speed was set there directly. Apply
        // then moves its interpolation pose along, so that Bullet derives no speed from the jump
        // and does not fling the balls it touches.
        c.jump = twin.kind == TwinKind::Kinematic && c.linear.isZero() && c.angular.isZero();
    }
}

// Only for dynamic twins that are in the engine's world: the cast and the read through the pointer
// both depend on it.
void MachineBareWorld::Parts::Record(const Twin& twin, uint32_t index) {
    const auto& body = static_cast<const btRigidBody&>(*twin.engine);
    BodyState& state = snapshot.emplace_back();
    state.twin = index;
    state.activation = body.getActivationState();
    state.deactivationTime = body.getDeactivationTime();
    state.pose = body.getWorldTransform();
    state.interpolation = body.getInterpolationWorldTransform();
    state.linear = body.getLinearVelocity();
    state.angular = body.getAngularVelocity();
}

// A twin that is not in the bare world at this moment is skipped. Both the actual and the
// interpolation values are written, so nothing of the copy's own motion is left over.
void MachineBareWorld::Parts::Restore(const BodyState& state) {
    Twin& twin = twins[state.twin];
    if (!twin.inBare) return;
    btRigidBody& body = twin.rigid();
    body.setWorldTransform(state.pose);
    body.setInterpolationWorldTransform(state.interpolation);
    body.setLinearVelocity(state.linear);
    body.setAngularVelocity(state.angular);
    body.setInterpolationLinearVelocity(state.linear);
    body.setInterpolationAngularVelocity(state.angular);
    body.setDeactivationTime(state.deactivationTime);
    // Forcing the state leaves the deactivation time restored just above as it is, whereas
    // activate() would reset it to zero.
    if (body.getActivationState() != state.activation) body.forceActivationState(state.activation);
    // A sleeping body's box is not refreshed by the step.
    if (!body.isActive()) world->updateSingleAabb(&body);
}

// Changes must be applied in the order in which they were queued: a rebuilt object has the Leave
// of its old twin just before the Enter of the new one, and the reverse would have both in the
// world together.
void MachineBareWorld::Parts::Apply(const Change& c) {
    Twin& twin = twins[c.twin];
    btCollisionObject& bare = *twin.bare;
    btRigidBody* body = twin.body();
    switch (c.kind) {
        case ChangeKind::Leave:
            Remove(twin);
            return;
        case ChangeKind::Gravity:
            twin.extraGravity = c.extraGravity;
            return;
        case ChangeKind::Enter:
        case ChangeKind::Place:
            bare.setWorldTransform(c.pose);
            bare.setInterpolationWorldTransform(c.pose);
            // Remembers the spot for every dynamic body that enters or is placed, so that Step can
            // drop a lost ball there again.
            if (body && twin.kind == TwinKind::Dynamic) {
                body->setLinearVelocity(c.linear);
                body->setAngularVelocity(c.angular);
                body->clearForces();
                twin.placed = true;
                twin.placedPose = c.pose;
                twin.placedLinear = c.linear;
                lastPlaced = &twin;
            }
            // Insert forces this state. It comes from the change because later calls of Follow may
            // already have overwritten the twin's value.
            twin.lastActivation = c.activation;
            // The game puts a ball elsewhere by taking it out of play and back in, which
            // takes it out of the world and back in too.
            if (c.kind == ChangeKind::Place) Remove(twin);
            Insert(twin);
            // Insert returns early for a twin that was already in, and the step does not refresh
            // boxes of sleeping objects, so the box is brought to the new pose here.
            if (twin.inBare && twin.kind != TwinKind::Dynamic) world->updateSingleAabb(&bare);
            return;
        case ChangeKind::Pose:
            if (!twin.inBare) return;
            // Bullet derives a kinematic body's speed from its last pose to this one.
            bare.setWorldTransform(c.pose);
            // For a normal move the interpolation pose stays behind on purpose: the gap between it
            // and the new pose is what the speed is derived from. A static has no speed to derive
            // and only needs its box updated.
            if (twin.kind == TwinKind::Kinematic) {
                if (c.jump) bare.setInterpolationWorldTransform(c.pose);
                if (bare.getActivationState() != c.activation) bare.forceActivationState(c.activation);
            } else {
                world->updateSingleAabb(&bare);
            }
            return;
    }
}

MachineBareWorld::MachineBareWorld(eng::PhysicsWorld& physics, bool engineSurfaces)
    : parts_(std::make_unique<Parts>(physics, engineSurfaces)) {}

MachineBareWorld::~MachineBareWorld() = default;

// Meant to run once for each engine step, between steps. The first pass walks the engine's objects
// and queues what is new or different; the second finds twins that the first did not meet and
// queues their leaving.
void MachineBareWorld::Follow() {
    Parts& p = *parts_;
    const uint64_t now = ++p.follows;
    const btCollisionObjectArray& objects = p.engineWorld.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject& engine = *objects[i];
        auto it = p.twinOf.find(&engine);
        uint32_t index;
        // The address alone does not prove that it is the same object, so the shape pointer has to
        // match as well.
        if (it == p.twinOf.end() || p.twins[it->second].shape != engine.getCollisionShape()) {
            // New, or a freed object's memory reused, or a shape rebuilt: a new twin.
            if (it != p.twinOf.end()) {
                ++p.rebuilt;
                Twin& old = p.twins[it->second];
                if (old.inEngine) p.Queue(old, it->second, ChangeKind::Leave);
                // Together with seenAt this keeps the second pass from queueing another Leave for
                // the old twin.
                old.inEngine = false;
                old.seenAt = now;
            }
            index = p.AddTwin(engine);
            p.twins[index].seenAt = now;
            p.Queue(p.twins[index], index, ChangeKind::Enter);
            continue;
        }
        index = it->second;
        Twin& twin = p.twins[index];
        twin.seenAt = now;
        const btTransform& pose = engine.getWorldTransform();
        if (!twin.inEngine) {
            twin.inEngine = true;
            p.Queue(twin, index, ChangeKind::Enter);
        } else if (twin.kind == TwinKind::Dynamic) {
            const auto& body = static_cast<const btRigidBody&>(engine);
            const float moved = (pose.getOrigin() - twin.last.getOrigin()).length();
            // The speed is the one left after the step, so twice its distance is allowed, plus the
            // slack. At speed 5 and a step of 0.02 a ball may move 0.25 before it counts as
            // placed; smaller moves are left to the bare simulation.
            if (moved > 2.0f * body.getLinearVelocity().length() * p.dt + kJumpSlack)
                p.Queue(twin, index, ChangeKind::Place);
            const float gravity = ExtraGravityOf(twin.ball, p.dt);
            // An exact comparison is enough, because unchanged inputs give the same result bit for
            // bit.
            if (gravity != twin.extraGravity) {
                twin.extraGravity = gravity;
                p.Queue(twin, index, ChangeKind::Gravity);
            }
        } else if (!SamePose(pose, twin.last) || engine.getActivationState() != twin.lastActivation) {
            p.Queue(twin, index, ChangeKind::Pose);
        }
        // Updated whether or not anything was queued, so the next call measures one step's
        // movement and not a growing total.
        twin.last = pose;
        twin.lastActivation = engine.getActivationState();
    }
    for (uint32_t i = 0; i < p.twins.size(); ++i) {
        Twin& twin = p.twins[i];
        if (!twin.inEngine || twin.seenAt == now) continue;
        twin.inEngine = false;
        p.Queue(twin, i, ChangeKind::Leave);
    }
    // Pushed even when nothing changed, so that one batch stands for one engine step.
    p.stepEnds.push_back(p.changes.size());
}

// Goes by the inEngine flags of the last Follow and reads through the engine pointers, so Follow
// has to run first when objects have come or gone. A snapshot not yet restored is replaced.
void MachineBareWorld::Snapshot() {
    Parts& p = *parts_;
    p.snapshot.clear();
    for (uint32_t i = 0; i < p.twins.size(); ++i)
        if (p.twins[i].inEngine && p.twins[i].kind == TwinKind::Dynamic) p.Record(p.twins[i], i);
}

// Uses the snapshot up: a second call without a new Snapshot changes nothing.
void MachineBareWorld::Sync() {
    Parts& p = *parts_;
    for (const BodyState& state : p.snapshot) p.Restore(state);
    p.snapshot.clear();
}

// With an empty queue it still simulates a step, only without changes from the engine.
void MachineBareWorld::Step() {
    Parts& p = *parts_;
    if (p.nextStep < p.stepEnds.size()) {
        const size_t begin = p.nextStep == 0 ? 0 : p.stepEnds[p.nextStep - 1];
        for (size_t k = begin; k < p.stepEnds[p.nextStep]; ++k) p.Apply(p.changes[k]);
        // The ends are offsets from the front of changes, so the lists are cleared only when the
        // last queued step is done. Clearing keeps their memory for the next round.
        if (++p.nextStep == p.stepEnds.size()) {
            p.changes.clear();
            p.stepEnds.clear();
            p.nextStep = 0;
        }
    }
    // What the game's ball loop does: an extra pull down, which also keeps the ball awake.
    for (uint32_t index : p.balls) {
        Twin& twin = p.twins[index];
        if (!twin.inBare || twin.extraGravity == 0.0f) continue;
        btRigidBody& body = twin.rigid();
        // Dividing by the inverse mass makes the pull an acceleration that is the same for any
        // mass: an extra 3 on a mass of 2 gives a force of 6. Bullet clears forces after the step,
        // so it has to be applied anew each time.
        body.applyCentralForce(btVector3(0, -twin.extraGravity, 0) / body.getInvMass());
        body.activate();
    }
    p.world->stepSimulation(p.dt, 0, p.dt);
    for (uint32_t index : p.balls) {
        Twin& twin = p.twins[index];
        if (!twin.inBare || twin.bare->getWorldTransform().getOrigin().y() >= p.lostBelow) continue;
        // A ball the game never put anywhere (it was on the field when the copy was made)
        // goes where the game put the last ball back.
        const Twin* from = twin.placed ? &twin : p.lastPlaced;
        // With no known spot to return to, the ball leaves the bare world until a later Enter or
        // Place brings it back.
        if (!from) {
            p.Remove(twin);
            continue;
        }
        btRigidBody& body = twin.rigid();
        body.setWorldTransform(from->placedPose);
        // Both poses are set, so the return does not look like a movement.
        body.setInterpolationWorldTransform(from->placedPose);
        body.setLinearVelocity(from->placedLinear);
        body.setAngularVelocity(btVector3(0, 0, 0));
        ++p.redropped;
    }
}

// Batches queued by Follow and not yet taken by Step.
int MachineBareWorld::queuedSteps() const { return static_cast<int>(parts_->stepEnds.size() - parts_->nextStep); }

int MachineBareWorld::ballsInWorld() const {
    const Parts& p = *parts_;
    return static_cast<int>(
        std::count_if(p.balls.begin(), p.balls.end(), [&p](uint32_t i) { return p.twins[i].inBare; }));
}

// Twins outside the bare world are left out first, since their copies keep whatever activation
// state they last had.
int MachineBareWorld::awakeBalls() const {
    const Parts& p = *parts_;
    return static_cast<int>(std::count_if(p.balls.begin(), p.balls.end(), [&p](uint32_t i) {
        return p.twins[i].inBare && p.twins[i].bare->isActive();
    }));
}

int MachineBareWorld::rebuiltShapes() const { return parts_->rebuilt; }
int MachineBareWorld::redroppedBalls() const { return parts_->redropped; }

namespace {

// One routine serves both worlds, so the figures are counted alike. Manifolds without contact
// points are counted too: two manifolds holding 4 and 0 points give 2 manifolds and 4 contacts.
MachineBareWorld::Load LoadOf(const btCollisionWorld& world) {
    MachineBareWorld::Load load;
    // Bullet's queries are not const; they only read here.
    auto& w = const_cast<btCollisionWorld&>(world);
    load.pairs = w.getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
    btDispatcher& dispatcher = *w.getDispatcher();
    load.manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < load.manifolds; ++i) load.contacts += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
    return load;
}

}  // namespace

MachineBareWorld::Load MachineBareWorld::engineLoad() const { return LoadOf(parts_->engineWorld); }
MachineBareWorld::Load MachineBareWorld::bareLoad() const { return LoadOf(*parts_->world); }

}  // namespace bench
