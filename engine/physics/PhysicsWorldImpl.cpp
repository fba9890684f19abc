/*
 * Keeps a Bullet world in line with the scene's colliders and rigid bodies, steps it, and turns
 * zone overlaps into events. Component callbacks only note changes in queues; Flush decides which
 * world object each queued collider belongs to, and ApplyChanges takes the changed objects out,
 * rebuilds them and puts them back. Step flushes, pushes moved transforms in, simulates, writes
 * poses back and collects overlaps, which DispatchEvents later delivers. While events are being
 * sent, Flush and ApplyChanges do nothing, so records stay in place under the callbacks. Records
 * are addressed by slot and generation, so a stale handle is recognised after a slot is used
 * again.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/physics/BulletMath.h"

namespace eng {
namespace {

constexpr float kPoseTolerance = 1.0e-5f;  // units and quaternion components
constexpr float kMaxRayLength = 1.0e4f;    // units; longer ("unlimited") rays stop here
constexpr float kMinMass = 1.0e-6f;        // Bullet takes mass 0 for a static body
constexpr size_t kExpectedTriggerPairs = 4096;
// A kinematic move longer than this (units, at the shape's rim) may leave a sleeping
// body's pair behind in one step; shorter ones Bullet's own wake-up sees.
constexpr float kFarMove = 0.01f;

bool IsIdentity(const btTransform& t) {
    return t.getOrigin().length() < kPoseTolerance && std::fabs(std::fabs(t.getRotation().w()) - 1.0f) < kPoseTolerance;
}

// A quaternion and its negative stand for the same rotation, so the absolute value of the dot
// product is compared with 1.
bool SamePose(const btTransform& a, const btTransform& b) {
    const btQuaternion qa = a.getRotation();
    const btQuaternion qb = b.getRotation();
    return (a.getOrigin() - b.getOrigin()).length() < kPoseTolerance &&
           std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < kPoseTolerance;
}

// Drag as "the body loses drag × step of its speed each step" for Bullet's damping,
// which scales the speed by (1 − damping)^seconds.
float BulletDamping(float drag, float step) {
    // Example: drag 0.6 at a step of 1/60 s keeps 0.99 of the speed per step, 0.99^60 = 0.547 per
    // second, so the damping is 0.453. A drag of 60 or more at that step keeps nothing and gives
    // 1. The negated tests also turn NaN into no damping.
    if (!(drag > 0.0f) || !(step > 0.0f)) return 0.0f;
    const float keptPerStep = std::max(0.0f, 1.0f - drag * step);
    return std::clamp(1.0f - std::pow(keptPerStep, 1.0f / step), 0.0f, 1.0f);
}

// Bullet's own compound inertia is that of the bounding box; this adds up the children
// instead, with the mass shared by volume and moved to the body's origin.
btVector3 CompoundInertia(const btCompoundShape& compound, float mass) {
    // The bounding box of a child stands in for its volume. Boxes of volume 1 and 3 under a mass
    // of 8 get 2 and 6. The floor of 1.0e-9 keeps a flat child from having no volume, which could
    // end in a division by zero.
    const int n = compound.getNumChildShapes();
    btScalar totalVolume = 0.0f;
    for (int i = 0; i < n; ++i) {
        btVector3 lo, hi;
        compound.getChildShape(i)->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        totalVolume += std::max(size.x() * size.y() * size.z(), 1.0e-9f);
    }
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const btCollisionShape* child = compound.getChildShape(i);
        btVector3 lo, hi;
        child->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        const btScalar m = mass * std::max(size.x() * size.y() * size.z(), 1.0e-9f) / totalVolume;
        btVector3 local;
        child->calculateLocalInertia(m, local);
        const btTransform& t = compound.getChildTransform(i);
        const btMatrix3x3& r = t.getBasis();
        // Turns the child's diagonal inertia into the body's axes: rotation × diagonal ×
        // transposed rotation.
        btMatrix3x3 inertia = r.scaled(local) * r.transpose();
        const btVector3& d = t.getOrigin();
        const btScalar d2 = d.length2();
        // The parallel axis theorem moves the inertia from the child's centre to the body's
        // origin. A mass of 2 at (0, 1, 0) adds 2 about x and z and nothing about y.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) inertia[row][col] += m * ((row == col ? d2 : 0.0f) - d[row] * d[col]);
        for (int row = 0; row < 3; ++row) sum[row] += inertia[row];
    }
    // Bullet takes a diagonal inertia in the body's own axes, so the off-diagonal terms are
    // dropped here.
    return {sum[0][0], sum[1][1], sum[2][2]};
}

int GroupOf(WorldObjectKind kind) {
    switch (kind) {
        case WorldObjectKind::Dynamic:
            return kGroupDynamic;
        case WorldObjectKind::Kinematic:
            return kGroupKinematic;
        case WorldObjectKind::Static:
            return kGroupStatic;
        case WorldObjectKind::Trigger:
            return kGroupTrigger;
    }
    return kGroupStatic;
}

// The pointer is set when the collision object is created, in NewObject or ObjectOf. It stays good
// while the object lives because objects_ stores its entries through unique_ptr, so growth of the
// table doesn't move them.
WorldObject* WorldObjectOf(const btCollisionObject* object) {
    return static_cast<WorldObject*>(object->getUserPointer());
}

void Wake(const btCollisionObject* object) {
    btRigidBody* body = btRigidBody::upcast(const_cast<btCollisionObject*>(object));
    // Static colliders and zones fail the upcast, and kinematic bodies are left to
    // PrepareKinematic, which runs their activation state itself.
    if (body && !body->isStaticOrKinematicObject() && !body->isActive()) body->activate();
}

bool InMask(uint32_t mask, const GameObject& object) {
    // A layer outside 0 to 31 matches no mask, which also keeps the shift defined. Layer 3 passes
    // with a mask of 8.
    const int layer = object.layer();
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

}  // namespace

// ---- set-up ------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(Scene& scene, const PhysicsSettings& settings)
    : scene_(scene), settings_(settings), bullet_(settings), triggers_(kExpectedTriggerPairs) {
    // Reserving up front keeps these lists from growing during a step while the scene stays within
    // maxObjects. The lower limit of 64 is applied before the cast, so a negative setting can't
    // turn into a huge size.
    const size_t expected = static_cast<size_t>(std::max(settings.maxObjects, 64));
    colliders_.reserve(expected);
    objects_.reserve(expected);
    dynamicList_.reserve(expected);
    kinematicList_.reserve(256);
    staticList_.reserve(expected);
    staticStamps_.reserve(expected);
    dirty_.reserve(expected);
    moved_.reserve(expected);
    staleSurfaces_.reserve(expected);
    scratchColliders_.reserve(256);
    scratchRecords_.reserve(256);
}

PhysicsWorld::Impl::~Impl() {
    // Bullet's world holds plain pointers to the collision objects that these records own, so they
    // are taken out before the records are destroyed.
    for (auto& object : objects_)
        if (object->used) Remove(*object);
}

// Null when the component's scene has no physics world, so callers have to check the result.
PhysicsWorld::Impl* PhysicsWorld::Impl::Of(const Component& component) {
    PhysicsWorld* world = component.gameObject().scene().physics();
    return world ? &world->impl() : nullptr;
}

// ---- records -----------------------------------------------------------------------

uint32_t PhysicsWorld::Impl::RecordOf(Collider& collider, bool create) {
    // Finds the collider's record through the handle stored in the component. The handle counts
    // only if the slot still names this collider with the same generation; otherwise a new record
    // is made when `create` is set. Templates get none, so callers must expect kNoRecord even when
    // they ask for creation.
    ColliderHandle& handle = PhysicsWorldAccess::Handle(collider);
    if (handle.valid() && handle.index < colliders_.size()) {
        const ColliderRecord& record = *colliders_[handle.index];
        if (record.component == &collider && record.generation == handle.generation) return handle.index;
    }
    if (!create || collider.gameObject().isTemplate()) return kNoRecord;
    uint32_t index;
    if (!freeColliders_.empty()) {
        index = freeColliders_.back();
        freeColliders_.pop_back();
    } else {
        index = static_cast<uint32_t>(colliders_.size());
        colliders_.push_back(std::make_unique<ColliderRecord>());
    }
    // A slot taken from the free list keeps its generation, which ApplyChanges raised when the
    // slot was freed, so handles to the former owner no longer match. The other fields set here
    // are reset for the new owner.
    ColliderRecord& record = *colliders_[index];
    record.component = &collider;
    record.serial = nextSerial_++;
    record.object = kNoRecord;
    record.ownStatic = kNoRecord;
    record.shapeBuilt = false;
    record.hasShape = false;
    record.surfaceStale = false;
    record.surface = ContactSurface::From(collider.sharedMaterial().get());
    handle = {index, record.generation};
    return index;
}

// The counterpart of RecordOf for bodies: the handle is checked against slot, owner and
// generation, and a world object is created on demand, though not for templates. A fresh object
// isn't in Bullet's world yet; it enters through ApplyChanges once it has an active body and a
// usable shape.
uint32_t PhysicsWorld::Impl::ObjectOf(RigidBody& body, bool create) {
    BodyHandle& handle = PhysicsWorldAccess::Handle(body);
    if (handle.valid() && handle.index < objects_.size()) {
        const WorldObject& object = *objects_[handle.index];
        if (object.used && object.body == &body && object.generation == handle.generation) return handle.index;
    }
    if (!create || body.gameObject().isTemplate()) return kNoRecord;
    const uint32_t slot =
        NewObject(body.isKinematic ? WorldObjectKind::Kinematic : WorldObjectKind::Dynamic, &body.gameObject());
    WorldObject& object = *objects_[slot];
    object.body = &body;
    // Mass 1 and the missing shape are placeholders that Configure replaces before the body enters
    // the world. No motion state is given either, because poses are written by this class.
    // Velocities that the component was holding are carried over.
    auto rigid = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, nullptr));
    rigid->setLinearVelocity(ToBt(PhysicsWorldAccess::PendingVelocity(body)));
    rigid->setAngularVelocity(ToBt(PhysicsWorldAccess::PendingAngularVelocity(body)));
    rigid->setUserPointer(&object);
    object.collisionObject = std::move(rigid);
    handle = {slot, object.generation};
    return slot;
}

// Takes a free slot or adds one. Serials come from the same counter as those of colliders, so they
// give creation order across both. Zones and statics get their Bullet object here, while ObjectOf
// makes the btRigidBody for bodies.
uint32_t PhysicsWorld::Impl::NewObject(WorldObjectKind kind, GameObject* owner) {
    uint32_t slot;
    if (!freeObjects_.empty()) {
        slot = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        slot = static_cast<uint32_t>(objects_.size());
        objects_.push_back(std::make_unique<WorldObject>());
        objects_.back()->generation = 0;
    }
    WorldObject& object = *objects_[slot];
    object.used = true;
    object.slot = slot;
    object.kind = kind;
    object.serial = nextSerial_++;
    object.object = owner;
    object.settings = &settings_;
    if (kind == WorldObjectKind::Static || kind == WorldObjectKind::Trigger) {
        object.collisionObject = std::make_unique<btCollisionObject>();
        object.collisionObject->setUserPointer(&object);
    }
    return slot;
}

// The object must already be out of Bullet's world, since the assignment below destroys its
// collision object and compound. Slot and raised generation are put back after the reset, so
// handles and overlaps that name the former owner stop matching.
void PhysicsWorld::Impl::FreeObject(uint32_t slot) {
    WorldObject& object = *objects_[slot];
    if (object.kind == WorldObjectKind::Trigger) triggerObjects_.erase(object.object);
    const uint32_t generation = object.generation + 1;
    object = WorldObject();
    object.generation = generation;
    object.slot = slot;
    freeObjects_.push_back(slot);
}

// One zone object serves all trigger colliders of a scene object; that is why a body touching two
// of them is in one zone, not two.
uint32_t PhysicsWorld::Impl::TriggerObjectFor(GameObject& owner) {
    if (auto it = triggerObjects_.find(&owner); it != triggerObjects_.end()) return it->second;
    const uint32_t slot = NewObject(WorldObjectKind::Trigger, &owner);
    triggerObjects_.emplace(&owner, slot);
    return slot;
}

// Unlike zones, statics are made per collider. The slot is remembered in ownStatic, so a collider
// that is disabled and enabled again returns to the same object.
uint32_t PhysicsWorld::Impl::StaticObjectFor(uint32_t collider) {
    ColliderRecord& record = *colliders_[collider];
    if (record.ownStatic != kNoRecord) return record.ownStatic;
    const uint32_t slot = NewObject(WorldObjectKind::Static, &record.component->gameObject());
    objects_[slot]->staticCollider = collider;
    record.ownStatic = slot;
    return slot;
}

// Looks a body up without creating anything. Null means that the body has no world object yet or
// that its handle is out of date.
WorldObject* PhysicsWorld::Impl::Find(const RigidBody& body) {
    const BodyHandle& handle = PhysicsWorldAccess::Handle(body);
    if (!handle.valid() || handle.index >= objects_.size()) return nullptr;
    WorldObject& object = *objects_[handle.index];
    return object.used && object.body == &body && object.generation == handle.generation ? &object : nullptr;
}

// ---- who belongs where -------------------------------------------------------------

uint32_t PhysicsWorld::Impl::WantedObject(uint32_t index) {
    ColliderRecord& record = *colliders_[index];
    Collider* collider = record.component;
    if (!collider || !collider->isActiveAndEnabled()) return kNoRecord;
    // An attached collider keeps its place while its shape waits for a rebuild; only a
    // free one is built here, where no Bullet object refers to it yet.
    if (record.object == kNoRecord) {
        // A shape built earlier keeps its concave or hull form here, so a collider between two
        // places isn't built twice; Compose asks for the form its new object needs.
        if (!EnsureShape(index, record.shapeBuilt ? record.shape.builtConcaveAllowed() : true)) return kNoRecord;
    } else if (record.shapeBuilt && !record.hasShape) {
        return kNoRecord;
    }
    if (collider->isTrigger) return TriggerObjectFor(collider->gameObject());
    for (GameObject* g = &collider->gameObject(); g; g = g->parent())
        if (auto* body = g->GetComponent<RigidBody>(); body && body->isActiveAndEnabled()) return ObjectOf(*body, true);
    return StaticObjectFor(index);
}

// Moves a collider only when its place really changes, so queuing one without need is harmless.
// Detach must come before Attach, which overwrites the record's link to the old object.
void PhysicsWorld::Impl::ResolveCollider(uint32_t index) {
    if (index == kNoRecord) return;
    const uint32_t wanted = WantedObject(index);
    const uint32_t current = colliders_[index]->object;
    if (wanted == current) return;
    if (current != kNoRecord) Detach(index);
    if (wanted != kNoRecord) Attach(index, wanted);
}

void PhysicsWorld::Impl::ResolveBody(uint32_t slot) {
    if (slot == kNoRecord) return;
    WorldObject& object = *objects_[slot];
    if (object.body && object.body->isActiveAndEnabled()) {
        // First pull in what the body should own: the colliders in its subtree down to the next
        // active body. Some may still be statics or sit in another body, and ResolveCollider moves
        // them over.
        scratchColliders_.clear();
        CollectColliders(object.body->gameObject(), true);
        for (Collider* collider : scratchColliders_) ResolveCollider(RecordOf(*collider, true));
    }
    // Colliders that no longer belong here (the body left, or they moved under another
    // body) find their new place.
    scratchRecords_.assign(object.colliders.begin(), object.colliders.end());
    for (uint32_t index : scratchRecords_) ResolveCollider(index);
    MarkDirty(slot);
}

void PhysicsWorld::Impl::CollectColliders(GameObject& owner, bool root) {
    if (!owner.activeInHierarchy()) return;
    // Below the starting object, an active body ends the descent: the colliders from there on
    // belong to that body. The start itself is exempt, as it carries the body being resolved.
    if (!root)
        if (auto* body = owner.GetComponent<RigidBody>(); body && body->isActiveAndEnabled()) return;
    for (const auto& component : owner.components())
        if (auto* collider = dynamic_cast<Collider*>(component.get())) scratchColliders_.push_back(collider);
    for (Transform* child : owner.transform().children()) CollectColliders(child->gameObject(), false);
}

void PhysicsWorld::Impl::Attach(uint32_t index, uint32_t slot) {
    ColliderRecord& record = *colliders_[index];
    WorldObject& object = *objects_[slot];
    record.object = slot;
    // Keeps the list sorted by serial whatever order the colliders arrive in. PrimaryCollider
    // depends on it: the first entry is the oldest collider, the one that events name as the other
    // side.
    const auto at =
        std::lower_bound(object.colliders.begin(), object.colliders.end(), record.serial,
                         [this](uint32_t other, uint32_t serial) { return colliders_[other]->serial < serial; });
    object.colliders.insert(at, index);
    MarkDirty(slot);
}

void PhysicsWorld::Impl::Detach(uint32_t index) {
    ColliderRecord& record = *colliders_[index];
    const uint32_t slot = record.object;
    WorldObject& object = *objects_[slot];
    object.colliders.erase(std::remove(object.colliders.begin(), object.colliders.end(), index),
                           object.colliders.end());
    record.object = kNoRecord;
    MarkDirty(slot);
}

// The condition for being in Bullet's world, apart from having a usable shape, which Compose finds
// out. A body without colliders stays outside, as does a disabled or destroyed one.
bool PhysicsWorld::Impl::WantsWorld(const WorldObject& object) const {
    if (!object.used || object.colliders.empty()) return false;
    if (object.isBody()) return object.body && object.body->isActiveAndEnabled();
    return true;
}

// Puts the object on the list for ApplyChanges, once, however many changes ask for it. The Bullet
// object itself stays untouched until then.
void PhysicsWorld::Impl::MarkDirty(uint32_t slot) {
    WorldObject& object = *objects_[slot];
    if (!object.dirty) {
        object.dirty = true;
        dirty_.push_back(slot);
    }
    // Leaving is visible at once: events still queued for it are dropped.
    if (object.inWorld && !WantsWorld(object)) object.evicted = true;
}

void PhysicsWorld::Impl::MarkMoved(WorldObject& object) {
    // The flag keeps a slot from entering moved_ twice; WakeTouching resets both the flag and the
    // list.
    if (object.moved) return;
    object.moved = true;
    moved_.push_back(object.slot);
}

// ---- component lifecycle ----------------------------------------------------------

void PhysicsWorld::Impl::QueueCollider(uint32_t index) {
    if (index == kNoRecord) return;
    ColliderRecord& record = *colliders_[index];
    if (record.queued) return;
    record.queued = true;
    queuedColliders_.push_back(index);
}

void PhysicsWorld::Impl::QueueBody(uint32_t slot) {
    if (slot == kNoRecord) return;
    WorldObject& object = *objects_[slot];
    if (object.queued) return;
    object.queued = true;
    queuedBodies_.push_back(slot);
}

// Looks at the components rather than at the record list, since a collider that was just disabled
// stays attached until the next Flush.
bool PhysicsWorld::Impl::AnyActiveCollider(const WorldObject& object) const {
    for (uint32_t index : object.colliders)
        if (const Collider* collider = colliders_[index]->component; collider && collider->isActiveAndEnabled())
            return true;
    return false;
}

// Sorts out who belongs where and then brings Bullet in line. During event dispatch it returns at
// once and the queues keep growing; DispatchEvents calls it again when the callbacks are done.
void PhysicsWorld::Impl::Flush() {
    if (dispatching_) return;
    // Bodies first: they claim their colliders, whatever order the components woke in.
    for (size_t i = 0; i < queuedBodies_.size(); ++i) {
        WorldObject& object = *objects_[queuedBodies_[i]];
        object.queued = false;
        // The body's slot may have been freed since it was queued, hence the test for used.
        if (object.used) ResolveBody(queuedBodies_[i]);
    }
    queuedBodies_.clear();
    for (size_t i = 0; i < queuedColliders_.size(); ++i) {
        colliders_[queuedColliders_[i]]->queued = false;
        ResolveCollider(queuedColliders_[i]);
    }
    queuedColliders_.clear();
    ApplyChanges();
}

void PhysicsWorld::Impl::ColliderEnabled(Collider& collider) { QueueCollider(RecordOf(collider, true)); }

void PhysicsWorld::Impl::ColliderDisabled(Collider& collider) {
    const uint32_t index = RecordOf(collider, false);
    if (index == kNoRecord) return;
    const uint32_t slot = colliders_[index]->object;
    // A zone or static collider that lost its last active collider leaves at once as far
    // as events go, even if it comes back before the queue is applied.
    if (slot != kNoRecord) {
        WorldObject& object = *objects_[slot];
        if (object.inWorld && !object.isBody() && !AnyActiveCollider(object)) object.evicted = true;
    }
    QueueCollider(index);
}

void PhysicsWorld::Impl::ColliderDestroyed(Collider& collider) {
    const uint32_t index = RecordOf(collider, false);
    if (index == kNoRecord) return;
    ColliderRecord& record = *colliders_[index];
    // Without a component WantedObject returns kNoRecord, which makes Flush detach the record from
    // its object.
    record.component = nullptr;
    if (record.ownStatic != kNoRecord) {
        // The static object can't be used again once its collider is gone; clearing the link marks
        // it as an orphan, which ApplyChanges frees.
        objects_[record.ownStatic]->staticCollider = kNoRecord;
        MarkDirty(record.ownStatic);
        record.ownStatic = kNoRecord;
    }
    // The record and its shape live until the queue is applied: Bullet may still use them.
    deadColliders_.push_back(index);
    QueueCollider(index);
    PhysicsWorldAccess::Handle(collider) = {};
}

void PhysicsWorld::Impl::ColliderShapeChanged(Collider& collider) {
    const uint32_t index = RecordOf(collider, false);
    if (index == kNoRecord) return;
    ColliderRecord& record = *colliders_[index];
    // Forces EnsureShape to build anew. The old Bullet shape stays in place meanwhile, because the
    // collision object still points to it until ApplyChanges takes it out of the world.
    record.shapeBuilt = false;
    if (record.object != kNoRecord) MarkDirty(record.object);
    QueueCollider(index);
}

void PhysicsWorld::Impl::ColliderMaterialChanged(Collider& collider) {
    const uint32_t index = RecordOf(collider, false);
    if (index == kNoRecord) return;
    ColliderRecord& record = *colliders_[index];
    record.surface = ContactSurface::From(collider.sharedMaterial().get());
    if (record.object == kNoRecord) return;
    WorldObject& object = *objects_[record.object];
    // Contacts read the copies in object.surfaces, so these are updated in place and no rebuild is
    // needed. The search doesn't stop at the first match: a mesh made of several hulls fills
    // several children with the same collider index.
    for (size_t k = 0; k < object.childCollider.size(); ++k)
        if (object.childCollider[k] == index) object.surfaces[k] = record.surface;
}

void PhysicsWorld::Impl::ColliderMaterialTouched(Collider& collider) {
    const uint32_t index = RecordOf(collider, false);
    if (index == kNoRecord) return;
    ColliderRecord& record = *colliders_[index];
    // Edits between two steps cost one refresh: the flag keeps the index in staleSurfaces_ once,
    // and RefreshSurfaces reads the material again at the next step.
    if (record.surfaceStale) return;
    record.surfaceStale = true;
    staleSurfaces_.push_back(index);
}

void PhysicsWorld::Impl::BodyChanged(RigidBody& body) {
    // Only an active body may create a world object here; an inactive one that never had any needs
    // no work.
    const uint32_t slot = ObjectOf(body, body.isActiveAndEnabled());
    if (slot == kNoRecord) return;
    WorldObject& object = *objects_[slot];
    if (!body.isActiveAndEnabled()) {
        // Leaving ends its zone stays silently and stops its events now; forces given
        // before it left go with it (those given after it comes back stay).
        if (object.inWorld) object.evicted = true;
        object.rigidBody()->clearForces();
    }
    QueueBody(slot);
}

void PhysicsWorld::Impl::BodyDestroyed(RigidBody& body) {
    const uint32_t slot = ObjectOf(body, false);
    if (slot == kNoRecord) return;
    WorldObject& object = *objects_[slot];
    // With the body pointer gone, ResolveBody claims nothing and just sends the remaining
    // colliders to their new places, and ApplyChanges then frees the slot. The handle is cleared
    // last, since ObjectOf needed it above.
    object.body = nullptr;
    if (object.inWorld) object.evicted = true;
    QueueBody(slot);
    PhysicsWorldAccess::Handle(body) = {};
}

// ---- bringing Bullet in line -------------------------------------------------------

void PhysicsWorld::Impl::ApplyChanges() {
    if (dispatching_) return;
    // What leaves or is rebuilt may be holding sleeping bodies up: wake them while the
    // contacts that say so still exist.
    for (uint32_t slot : dirty_) {
        WorldObject& object = *objects_[slot];
        if (!object.inWorld) continue;
        const bool holdsSleepers = object.kind == WorldObjectKind::Static ||
                                   object.kind == WorldObjectKind::Kinematic ||
                                   (object.kind == WorldObjectKind::Dynamic && !object.rigidBody()->isActive());
        if (holdsSleepers) MarkMoved(object);
    }
    if (!moved_.empty()) WakeTouching();
    // All changed objects leave before one is composed: when a collider passes from one object to
    // another, composing the new owner may replace a shape that the old owner still points to.
    for (uint32_t slot : dirty_) {
        WorldObject& object = *objects_[slot];
        if (!object.inWorld) continue;
        const bool leaves = object.evicted || !WantsWorld(object);
        Remove(object);
        // An object that is merely rebuilt keeps its slot and generation, so overlaps found before
        // and after name the same pair; only a real departure is reported to the trigger tracker.
        if (leaves) triggers_.Forget(slot);
        object.evicted = false;
    }
    for (uint32_t slot : dirty_) {
        WorldObject& object = *objects_[slot];
        object.dirty = false;
        if (WantsWorld(object) && Compose(object)) {
            Configure(object);
            Insert(object);
            continue;
        }
        // Objects that can't come back are freed: a body whose component is gone, a static whose
        // collider is gone, a zone without colliders. One that is just disabled or shapeless keeps
        // its slot and may return later.
        const bool orphan = (object.isBody() && !object.body) ||
                            (object.kind == WorldObjectKind::Static && object.staticCollider == kNoRecord) ||
                            (object.kind == WorldObjectKind::Trigger && object.colliders.empty());
        if (orphan) FreeObject(slot);
    }
    dirty_.clear();
    // Dead records are released last, when the objects that used their shapes have been recomposed
    // or freed. Raising the generation makes leftover handles to the slot invalid.
    for (uint32_t index : deadColliders_) {
        ColliderRecord& record = *colliders_[index];
        record.shape.Clear();
        record.component = nullptr;
        record.object = record.ownStatic = kNoRecord;
        record.shapeBuilt = record.hasShape = record.surfaceStale = false;
        ++record.generation;
        freeColliders_.push_back(index);
    }
    deadColliders_.clear();
}

// Builds the shape if it is missing or no longer fits the collider's fields, world scale or the
// wanted concave form. The result is stored even when it is false, so a collider with nothing to
// collide with isn't built again until one of these changes. Building replaces the old shape, so
// an object using it must be out of the world.
bool PhysicsWorld::Impl::EnsureShape(uint32_t index, bool concaveAllowed) {
    ColliderRecord& record = *colliders_[index];
    const Collider* collider = record.component;
    if (!collider) return false;
    const Vec3 scale = collider->transform().lossyScale();
    if (!record.shapeBuilt || record.shape.Outdated(*collider, scale, concaveAllowed)) {
        record.hasShape = record.shape.Build(*collider, scale, settings_.convexMargin, concaveAllowed);
        record.shapeBuilt = true;
    }
    return record.hasShape;
}

bool PhysicsWorld::Impl::Compose(WorldObject& object) {
    // isKinematic may have changed since the last build. The object was taken off its per-kind
    // list by Remove, so its kind can switch here, and Insert will use the list for the new one.
    if (object.isBody()) object.kind = object.body->isKinematic ? WorldObjectKind::Kinematic : WorldObjectKind::Dynamic;
    // A dynamic body gets the hull of a mesh, the other kinds its triangles.
    const bool concaveAllowed = object.kind != WorldObjectKind::Dynamic;
    object.childCollider.clear();
    object.surfaces.clear();
    object.hasChildObjects = false;
    object.shape = nullptr;
    scratchRecords_.clear();
    // Colliders without a usable shape stay attached but are left out of the composed shape, so
    // object.colliders can be longer than the set of children.
    for (uint32_t index : object.colliders)
        if (EnsureShape(index, concaveAllowed)) scratchRecords_.push_back(index);
    if (scratchRecords_.empty()) return false;

    auto useDirectly = [&object, this](uint32_t index) {
        const ColliderRecord& record = *colliders_[index];
        object.shape = record.shape.root();
        object.childCollider.push_back(index);
        object.surfaces.push_back(record.surface);
        object.hasChildObjects = &record.component->gameObject() != object.object;
    };
    if (object.kind == WorldObjectKind::Static) {  // its pose already holds the collider's
        useDirectly(scratchRecords_.front());
        return true;
    }
    // A lone collider that lies on its owner's pose needs no offset, so its shape is used as it is
    // and the compound is saved. An offset or turned one goes into a compound, which carries the
    // relative pose.
    if (scratchRecords_.size() == 1 &&
        IsIdentity(RelativePose(object, *colliders_[scratchRecords_.front()]->component))) {
        useDirectly(scratchRecords_.front());
        return true;
    }
    if (!object.compound) {
        object.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(scratchRecords_.size()));
    } else {
        // The compound is kept across rebuilds, and its children are removed from the back so that
        // nothing has to shift.
        while (object.compound->getNumChildShapes() > 0)
            object.compound->removeChildShapeByIndex(object.compound->getNumChildShapes() - 1);
    }
    for (uint32_t index : scratchRecords_) {
        const ColliderRecord& record = *colliders_[index];
        const btTransform relative = RelativePose(object, *record.component);
        if (&record.component->gameObject() != object.object) object.hasChildObjects = true;
        // childCollider, surfaces and the compound's children grow together and share one index;
        // contact surfaces and ray hits are looked up by it. Collider 7 with one shape followed by
        // collider 9 with three hulls gives childCollider 7, 9, 9, 9.
        auto add = [&](btCollisionShape* shape) {
            object.compound->addChildShape(relative, shape);
            object.childCollider.push_back(index);
            object.surfaces.push_back(record.surface);
        };
        if (record.shape.pieces().empty()) {
            add(record.shape.root());
        } else {
            for (const auto& piece : record.shape.pieces()) add(piece.get());
        }
    }
    object.shape = object.compound.get();
    return true;
}

// Sets the Bullet properties for the object's kind. It runs between Compose and Insert, while the
// object is outside the world. The collision flags are overwritten as a whole, so nothing is left
// over from an earlier kind.
void PhysicsWorld::Impl::Configure(WorldObject& object) {
    btCollisionObject& collisionObject = *object.collisionObject;
    collisionObject.setCollisionShape(object.shape);
    switch (object.kind) {
        case WorldObjectKind::Static:
            collisionObject.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                              btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            return;
        case WorldObjectKind::Trigger:
            collisionObject.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
            return;
        case WorldObjectKind::Kinematic: {
            btRigidBody& body = *object.rigidBody();
            // setMassProps changes the static flag according to the mass, so the collision flags
            // are set after it, here and for dynamic bodies.
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            body.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                   btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.setCcdMotionThreshold(0.0f);
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.forceActivationState(DISABLE_DEACTIVATION);
            object.idleSteps = 0;
            return;
        }
        case WorldObjectKind::Dynamic:
            break;
    }
    const RigidBody& settings = *object.body;
    btRigidBody& body = *object.rigidBody();
    float mass = settings.mass;
    // Written as a negated test so that NaN is caught too, along with zero and negative masses.
    if (!(mass >= kMinMass)) {
        Log::Warning("rigid body on " + object.object->name() + " has mass " + std::to_string(mass) + "; using " +
                     std::to_string(kMinMass));
        mass = kMinMass;
    }
    // The children's sum is used only for our own compound; a shape used directly computes its own
    // inertia.
    btVector3 inertia(0, 0, 0);
    if (object.shape == object.compound.get())
        inertia = CompoundInertia(*object.compound, mass);
    else
        object.shape->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.setCollisionFlags(btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body.setDamping(BulletDamping(settings.drag, settings_.stepLength),
                    BulletDamping(settings.angularDrag, settings_.stepLength));
    body.setSleepingThresholds(settings_.sleepLinearSpeed, settings_.sleepAngularSpeed);
    // Bullet gives a body the world's gravity when it is added, unless this flag is set. A body
    // that had gravity before still stores it, so it is also set to zero.
    if (settings.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.forceActivationState(settings.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    body.setDeactivationTime(0.0f);
    float inner = 0.0f;
    // The smallest inner radius among the children sizes the sweep. Radii of 0.3 and 0.1 with a
    // fraction of 1 start it at 0.1 units of motion per step, with a swept sphere of 0.09. Without
    // `continuous` both values are 0, which turns the sweep off.
    for (uint32_t index : object.childCollider) {
        const float r = colliders_[index]->shape.innerRadius();
        inner = inner > 0.0f ? std::min(inner, r) : r;
    }
    body.setCcdMotionThreshold(settings.continuous ? settings_.continuousMotionFraction * inner : 0.0f);
    body.setCcdSweptSphereRadius(settings.continuous ? 0.9f * inner : 0.0f);
}

void PhysicsWorld::Impl::Insert(WorldObject& object) {
    const btTransform pose = PoseOf(object);
    const int group = GroupOf(object.kind);
    if (object.isBody()) {
        btRigidBody& body = *object.rigidBody();
        // For a kinematic body this call leaves the former pose as the interpolation pose, from
        // which Bullet would derive a velocity; the next line overwrites it.
        body.setCenterOfMassTransform(pose);
        body.setInterpolationWorldTransform(pose);  // a kinematic body enters at rest
        bullet_.world().addRigidBody(&body, group, CollisionMaskOf(group));
    } else {
        btCollisionObject& collisionObject = *object.collisionObject;
        collisionObject.setWorldTransform(pose);
        collisionObject.setInterpolationWorldTransform(pose);
        // Static shapes sleep so that sleeping bodies on them cost nothing; zones stay
        // awake so that they still see a sleeping body leave when they move.
        collisionObject.forceActivationState(object.kind == WorldObjectKind::Static ? ISLAND_SLEEPING : ACTIVE_TAG);
        bullet_.world().addCollisionObject(&collisionObject, group, CollisionMaskOf(group));
    }
    object.inWorld = true;
    object.awake = true;
    // Remembers the transform's stamp that belongs to this pose, so that the next step doesn't
    // take the object for one that was moved from outside.
    object.stamp = object.object->transform().worldStamp();
    object.listKind = object.kind;
    std::vector<uint32_t>& list = ListOf(object.kind);
    object.listIndex = static_cast<uint32_t>(list.size());
    list.push_back(object.slot);
    // staticStamps_ runs parallel to staticList_: entry i of one belongs to entry i of the other,
    // so both grow here and shrink together in Remove.
    if (&list == &staticList_) {
        Transform& transform = object.object->transform();
        transform.MarkStaticCollider();
        staticStamps_.push_back({&transform, transform.parent(), object.stamp});
    }
}

void PhysicsWorld::Impl::Remove(WorldObject& object) {
    if (!object.inWorld) return;
    if (object.isBody()) {
        bullet_.world().removeRigidBody(object.rigidBody());
    } else {
        bullet_.world().removeCollisionObject(object.collisionObject.get());
    }
    object.inWorld = false;
    // Constant-time removal: the last entry takes the place of the removed one and learns its new
    // index. Removing the first of 4, 8, 9 leaves 9, 8, and slot 9 now has index 0. It also works
    // when the object is itself the last entry.
    std::vector<uint32_t>& list = ListOf(object.listKind);
    const uint32_t last = list.back();
    list[object.listIndex] = last;
    objects_[last]->listIndex = object.listIndex;
    list.pop_back();
    if (&list == &staticList_) {
        staticStamps_[object.listIndex] = staticStamps_.back();
        staticStamps_.pop_back();
    }
    object.listIndex = kNoRecord;
}

// Zones share the list of statics, so Step checks them for movement by the same quick test.
std::vector<uint32_t>& PhysicsWorld::Impl::ListOf(WorldObjectKind kind) {
    switch (kind) {
        case WorldObjectKind::Dynamic:
            return dynamicList_;
        case WorldObjectKind::Kinematic:
            return kinematicList_;
        default:
            return staticList_;
    }
}

btTransform PhysicsWorld::Impl::PoseOf(const WorldObject& object) const {
    const Transform& t = object.object->transform();
    // A static's Bullet pose sits at its collider's centre, so its shape needs no offset. Bodies
    // and zones sit at their transform's origin, and RelativePose places their colliders around
    // it.
    if (object.kind == WorldObjectKind::Static) {
        const Collider& collider = *colliders_[object.staticCollider]->component;
        return ToBt(t.TransformPoint(collider.center), t.rotation());
    }
    return ToBt(t.position(), t.rotation());
}

btTransform PhysicsWorld::Impl::RelativePose(const WorldObject& object, const Collider& collider) const {
    const Transform& owner = object.object->transform();
    const Transform& t = collider.transform();
    const Quat inverse = glm::inverse(owner.rotation());
    // The world offset is turned back by the owner's rotation but not divided by its scale, since
    // shapes are built at world scale. With an unrotated owner at (1, 0, 0) and a collider centre
    // at (1, 2, 0) the result is (0, 2, 0).
    const Vec3 position = inverse * (t.TransformPoint(collider.center) - owner.position());
    return ToBt(position, glm::normalize(inverse * t.rotation()));
}

bool PhysicsWorld::Impl::ScaleChanged(WorldObject& object) const {
    // Shapes are always built at the scale of the moment, so they match until a scale or
    // a parent link changes somewhere.
    const uint64_t clock = Transform::scaleClock();
    if (object.scaleCheckedAt == clock) return false;
    for (uint32_t index : object.colliders) {
        const ColliderRecord& record = *colliders_[index];
        if (record.hasShape && record.component &&
            record.component->transform().lossyScale() != record.shape.builtScale())
            return true;
    }
    // Remembered only after a full match, so a mismatch is found again until the object has been
    // rebuilt.
    object.scaleCheckedAt = clock;
    return false;
}

bool PhysicsWorld::Impl::ChildMoved(const WorldObject& object) const {
    if (!object.hasChildObjects) return false;
    // Every collider of a body sits in the body's subtree (the step flushes first), so
    // an unchanged subtree under an unchanged body leaves each collider's stamp alone.
    const Transform& owner = object.object->transform();
    // Cheap way out for most steps: neither the owner nor something below it was written since the
    // last read, so no relative pose can differ.
    if (owner.subtreeStamp() <= object.stamp && owner.worldStamp() <= object.stamp) return false;
    bool touched = false;
    for (uint32_t index : object.colliders) {
        const Collider* collider = colliders_[index]->component;
        if (collider && &collider->gameObject() != object.object && collider->transform().worldStamp() > object.stamp)
            touched = true;
    }
    if (!touched) return false;
    // A stamp also grows when a common parent moved; only a changed relative pose counts.
    for (size_t k = 0; k < object.childCollider.size(); ++k) {
        const Collider* collider = colliders_[object.childCollider[k]]->component;
        if (!collider) return true;
        const btTransform relative = RelativePose(object, *collider);
        // A compound is checked child by child against the pose it was built with; a directly used
        // shape has no offset, so its collider must still lie on the owner.
        if (object.shape == object.compound.get()) {
            if (!SamePose(relative, object.compound->getChildTransform(static_cast<int>(k)))) return true;
        } else if (!IsIdentity(relative)) {
            return true;
        }
    }
    return false;
}

// ---- the step ----------------------------------------------------------------------

void PhysicsWorld::Impl::Step(float dt) {
    Flush();
    if (layerFilterStale_) {
        bullet_.ReapplyLayerFilter();
        layerFilterStale_ = false;
    }
    RefreshSurfaces();
    // The Prepare functions don't add or remove objects; they mark what needs a rebuild and leave
    // it to ApplyChanges, so the lists keep their length during these loops.
    for (size_t i = 0; i < kinematicList_.size(); ++i) PrepareKinematic(kinematicList_[i]);
    for (size_t i = 0; i < dynamicList_.size(); ++i) PrepareDynamic(dynamicList_[i]);
    // Statics hardly ever get written themselves: most steps each one is ruled out by its
    // parent alone, which it shares with its neighbours.
    const uint64_t staticWrites = Transform::staticWrites();
    const bool ownWrites = staticWrites != staticWritesSeen_;
    staticWritesSeen_ = staticWrites;
    for (size_t i = 0; i < staticList_.size(); ++i) {
        StaticStamp& entry = staticStamps_[i];
        // With no write to a static's own transform since the last step, it can have moved only
        // through its parent; if the parent's stamp isn't newer than the remembered one, or there
        // is none, the static is skipped.
        if (!ownWrites && (!entry.parent || entry.parent->worldStamp() <= entry.stamp)) continue;
        // Read again because the transform may have been given another parent since the entry was
        // made.
        entry.parent = entry.transform->parent();
        if (entry.transform->worldStamp() == entry.stamp) continue;
        PrepareStatic(staticList_[i]);
        entry.stamp = objects_[staticList_[i]]->stamp;
    }
    ApplyChanges();  // rebuilds the loops asked for
    if (!moved_.empty()) WakeTouching();
    MoveStatics();
    // With zero substeps Bullet simulates the whole dt as one step instead of cutting it into
    // fixed pieces.
    bullet_.world().stepSimulation(dt, 0, dt);
    WriteBack();
    CollectTriggers();
}

void PhysicsWorld::Impl::RefreshSurfaces() {
    for (uint32_t index : staleSurfaces_) {
        ColliderRecord& record = *colliders_[index];
        record.surfaceStale = false;
        // A collider destroyed after its material was edited has no component left and is skipped.
        if (record.component) ColliderMaterialChanged(*record.component);
    }
    staleSurfaces_.clear();
}

void PhysicsWorld::Impl::PrepareKinematic(uint32_t slot) {
    WorldObject& object = *objects_[slot];
    btRigidBody& body = *object.rigidBody();
    Transform& t = object.object->transform();
    // An object that needs a rebuild is left alone for now. Targets stay set because they are
    // cleared further down, so they are used in the next step.
    if (ChildMoved(object)) {
        MarkDirty(slot);
        return;
    }
    bool moved = false;
    const uint64_t stamp = t.worldStamp();
    if (stamp != object.stamp) {
        // The stamp isn't updated on this path; Insert stores the current one when the rebuilt
        // object enters.
        if (ScaleChanged(object)) {
            MarkDirty(slot);
            return;
        }
        // Written from outside: a jump, not a motion, so nothing gets flung.
        const btTransform pose = ToBt(t.position(), t.rotation());
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        object.stamp = stamp;
        moved = true;
    }
    bool far = moved;
    if (object.hasTargetPosition || object.hasTargetRotation) {
        const btTransform current = body.getWorldTransform();
        const btVector3 position = object.hasTargetPosition ? ToBt(object.targetPosition) : current.getOrigin();
        const btQuaternion rotation = object.hasTargetRotation ? ToBt(object.targetRotation) : current.getRotation();
        // Bullet derives the body's velocity for this step from the old pose to this one.
        body.setWorldTransform(btTransform(rotation, position));
        t.SetPositionAndRotation(ToGlm(position), ToGlm(rotation));
        // Our own write raised the stamp, so it is read back; otherwise the next step would take
        // this motion for a jump made from outside.
        object.stamp = t.worldStamp();
        object.hasTargetPosition = object.hasTargetRotation = false;
        btVector3 center;
        btScalar radius;
        object.shape->getBoundingSphere(center, radius);
        // Estimates how far the outermost point of the shape travels in the turn: reach from the
        // body's origin times the angle. A reach of 0.5 turned by 0.04 radians moves 0.02 units,
        // which counts as far even if the position stays the same. A body that was asleep counts
        // as far whatever the distance.
        const float rim = (radius + center.length()) * current.getRotation().angleShortestPath(rotation);
        far = far || (position - current.getOrigin()).length() > kFarMove || rim > kFarMove ||
              body.getActivationState() == ISLAND_SLEEPING;
        moved = true;
    }
    // Moving resets the idle count and keeps the body awake. The first still step raises the count
    // to 1 and changes nothing; the second reaches 2 and puts the body to sleep.
    if (moved) {
        object.idleSteps = 0;
        if (body.getActivationState() != DISABLE_DEACTIVATION) body.forceActivationState(DISABLE_DEACTIVATION);
        if (far) MarkMoved(object);
    } else if (++object.idleSteps >= 2 && body.getActivationState() != ISLAND_SLEEPING) {
        // Still for a whole step (so its derived speed is zero): let what rests on it sleep.
        body.forceActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::Impl::PrepareDynamic(uint32_t slot) {
    WorldObject& object = *objects_[slot];
    btRigidBody& body = *object.rigidBody();
    Transform& t = object.object->transform();
    if (ChildMoved(object)) {
        MarkDirty(slot);
        return;
    }
    const uint64_t stamp = t.worldStamp();
    // WriteBack stores the stamp after its own write, so a different one means that somebody else
    // has written the transform since.
    const bool teleported = stamp != object.stamp;
    if (teleported && ScaleChanged(object)) {
        MarkDirty(slot);
        return;
    }
    if (!teleported && !object.hasTargetPosition && !object.hasTargetRotation) return;
    // Starts from the written transform, or from Bullet's pose if nothing was written, and then
    // lets targets replace their part. A target position alone therefore keeps the rotation.
    btTransform pose = teleported ? ToBt(t.position(), t.rotation()) : body.getWorldTransform();
    if (object.hasTargetPosition) pose.setOrigin(ToBt(object.targetPosition));
    if (object.hasTargetRotation) pose.setRotation(ToBt(object.targetRotation));
    if (object.hasTargetPosition || object.hasTargetRotation) {
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        object.hasTargetPosition = object.hasTargetRotation = false;
    }
    if (!body.isActive()) MarkMoved(object);  // it may leave sleeping neighbours unsupported
    // Only the pose is set; the body goes on with the velocity it had. It is woken so that it
    // reacts to its new surroundings.
    body.setCenterOfMassTransform(pose);
    body.activate();
    object.stamp = t.worldStamp();
}

void PhysicsWorld::Impl::PrepareStatic(uint32_t slot) {
    WorldObject& object = *objects_[slot];
    const Transform& t = object.object->transform();
    const uint64_t stamp = t.worldStamp();
    if (stamp == object.stamp) return;
    object.stamp = stamp;
    if (ScaleChanged(object)) {
        MarkDirty(slot);
        return;
    }
    object.newPose = PoseOf(object);
    // The stamp can grow without a change of pose, for instance when the same values are written
    // again. Such statics are dropped here, which spares sleeping bodies a wake-up.
    if (SamePose(object.newPose, object.collisionObject->getWorldTransform())) return;
    movingStatics_.push_back(slot);
    // Zones hold nothing up, so moving one needs to wake nobody.
    if (object.kind == WorldObjectKind::Static) MarkMoved(object);
}

void PhysicsWorld::Impl::MoveStatics() {
    // After the wake-up: the broadphase drops a pair, and with it the contacts that tell
    // who rested here, as soon as the box moves.
    for (uint32_t slot : movingStatics_) {
        WorldObject& object = *objects_[slot];
        // ApplyChanges ran after the slot was listed, so the object may have left the world.
        if (!object.inWorld) continue;
        object.collisionObject->setWorldTransform(object.newPose);
        bullet_.world().updateSingleAabb(object.collisionObject.get());
    }
    movingStatics_.clear();
}

// Activates sleeping bodies that share a contact with something marked as moved. It must run while
// the old manifolds still exist, before the marked objects are taken out or statics are shifted.
void PhysicsWorld::Impl::WakeTouching() {
    btCollisionDispatcher& dispatcher = bullet_.dispatcher();
    // Balls pulled down every step never sleep: the scan of every contact would find
    // nothing to wake.
    const int count = sleepingBodies_ > 0 ? dispatcher.getNumManifolds() : 0;
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        const WorldObject* a = WorldObjectOf(manifold->getBody0());
        const WorldObject* b = WorldObjectOf(manifold->getBody1());
        if (a && a->moved) Wake(manifold->getBody1());
        if (b && b->moved) Wake(manifold->getBody0());
    }
    // The marks are cleared even when the scan was skipped; a leftover flag would make MarkMoved
    // ignore the object from then on.
    for (uint32_t slot : moved_) objects_[slot]->moved = false;
    moved_.clear();
}

void PhysicsWorld::Impl::WriteBack() {
    sleepingBodies_ = 0;
    for (uint32_t slot : dynamicList_) {
        WorldObject& object = *objects_[slot];
        const btRigidBody& body = *object.rigidBody();
        const bool active = body.isActive();
        sleepingBodies_ += active ? 0 : 1;
        // A body that fell asleep in this step still moved in it.
        if (active || object.awake) {
            Transform& t = object.object->transform();
            const btTransform& pose = body.getWorldTransform();
            t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
            object.stamp = t.worldStamp();
        }
        object.awake = active;
    }
}

// Reports this step's overlaps between zones and bodies to the trigger tracker, from Begin to End.
// A pair whose shapes touch in several places can show up more than once, with the same key each
// time.
void PhysicsWorld::Impl::CollectTriggers() {
    triggers_.Begin();
    btCollisionDispatcher& dispatcher = bullet_.dispatcher();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // Pairs near but apart are many: rule them out before reading their objects.
        if (manifold->getNumContacts() == 0) continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        // Of the kinds set up here only zones carry this flag, so contacts between solids drop out
        // before their records are read.
        if (!((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
        const WorldObject* zone = WorldObjectOf(a);
        const WorldObject* body = WorldObjectOf(b);
        // Bullet may list the pair in either order; after this the zone is first if there is one.
        // Zones touching statics or other zones are dropped by the next test.
        if (zone && zone->kind != WorldObjectKind::Trigger) std::swap(zone, body);
        if (!zone || !body || zone->kind != WorldObjectKind::Trigger || !body->isBody()) continue;
        bool touching = false;
        // Bullet also keeps points of shapes that are close but still apart, with a positive
        // distance. At least one point must penetrate for the pair to count.
        for (int p = 0; p < manifold->getNumContacts() && !touching; ++p)
            touching = manifold->getContactPoint(p).getDistance() < 0.0f;
        if (!touching) continue;
        TriggerOverlap overlap;
        // Zone serial in the upper half and body serial in the lower: zone 3 with body 7 sorts
        // before zone 4 with body 1, which gives events a stable order by creation.
        overlap.order = (uint64_t{zone->serial} << 32) | body->serial;
        overlap.trigger = zone->slot;
        overlap.triggerGeneration = zone->generation;
        overlap.body = body->slot;
        overlap.bodyGeneration = body->generation;
        triggers_.Add(overlap);
    }
    triggers_.End();
}

// ---- events ------------------------------------------------------------------------

void PhysicsWorld::Impl::DispatchEvents() {
    if (dispatching_) return;
    dispatching_ = true;
    const std::vector<TriggerEvent>& events = triggers_.events();
    for (size_t i = 0; i < events.size(); ++i) Deliver(events[i]);
    triggers_.ClearEvents();
    dispatching_ = false;
    Flush();
    if (layerFilterStale_) {
        bullet_.ReapplyLayerFilter();
        layerFilterStale_ = false;
    }
}

void PhysicsWorld::Impl::Deliver(const TriggerEvent& event) {
    // An earlier callback may have removed one side since the overlap was found; its remaining
    // events are dropped.
    if (!Live(event.pair)) return;
    const WorldObject& zone = *objects_[event.pair.trigger];
    const WorldObject& body = *objects_[event.pair.body];
    Collider* zoneCollider = PrimaryCollider(zone);
    Collider* bodyCollider = PrimaryCollider(body);
    if (!zoneCollider || !bodyCollider) return;
    // The body hears first: a ball learns which zone it entered.
    Send(*body.object, *zoneCollider, event.enter, event.pair);
    Send(*zone.object, *bodyCollider, event.enter, event.pair);
}

bool PhysicsWorld::Impl::Live(const TriggerOverlap& pair) const {
    if (pair.trigger >= objects_.size() || pair.body >= objects_.size()) return false;
    const WorldObject& zone = *objects_[pair.trigger];
    const WorldObject& body = *objects_[pair.body];
    // A slot may belong to a newer object by now; the generations stored in the overlap tell them
    // apart.
    if (!zone.live() || !body.live() || zone.generation != pair.triggerGeneration ||
        body.generation != pair.bodyGeneration)
        return false;
    // Changes made by earlier callbacks wait in the queue; their components tell already.
    return zone.object->activeInHierarchy() && !zone.object->isDestroyed() && body.object->activeInHierarchy() &&
           !body.object->isDestroyed() && body.body && body.body->isActiveAndEnabled() && AnyActiveCollider(zone);
}

void PhysicsWorld::Impl::Send(GameObject& target, Collider& other, bool enter, const TriggerOverlap& pair) {
    // By index: a callback may add components to the object.
    for (size_t k = 0; k < target.components().size(); ++k) {
        // Asked again before each component, because the callback just made may have deactivated
        // or destroyed one of the two objects.
        if (!Live(pair)) return;
        Component& component = *target.components()[k];
        if (enter)
            component.OnTriggerEnter(other);
        else
            component.OnTriggerExit(other);
    }
}

// The oldest attached collider whose component still exists, as the list is sorted by creation.
// Null when none is left.
Collider* PhysicsWorld::Impl::PrimaryCollider(const WorldObject& object) const {
    for (uint32_t index : object.colliders)
        if (Collider* collider = colliders_[index]->component) return collider;
    return nullptr;
}

// Translates the index in a Bullet ray hit into a collider. With one child or none the index
// doesn't matter; for a plain compound it is the position in childCollider. An index out of range
// ends at the primary collider unless a mesh is found first.
Collider* PhysicsWorld::Impl::ColliderOfChild(const WorldObject& object, int child, bool fromMesh) const {
    if (object.childCollider.size() <= 1) return PrimaryCollider(object);
    if (!fromMesh && child >= 0 && static_cast<size_t>(child) < object.childCollider.size())
        return colliders_[object.childCollider[static_cast<size_t>(child)]]->component;
    // A triangle mesh inside a compound reports its triangle, not its child: take the
    // first mesh of the object.
    for (uint32_t index : object.childCollider)
        if (colliders_[index]->shape.concave()) return colliders_[index]->component;
    return PrimaryCollider(object);
}

// ---- queries -----------------------------------------------------------------------

namespace {

// Keeps the closest hit whose collider lies on a wanted layer. Bullet first asks needsCollision
// per object and then reports the hits on it one by one to addSingleResult.
struct ClosestColliderRay : btCollisionWorld::RayResultCallback {
    ClosestColliderRay(const PhysicsWorld::Impl& world, uint32_t layerMask) : world_(world), mask_(layerMask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = WorldObjectOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // Objects that were evicted during event dispatch are still in Bullet's world until the
        // queue is applied; rays pass through them already.
        if (!object || !object->live()) return false;
        if (object->childCollider.size() == 1) {
            const Collider* collider = world_.PrimaryCollider(*object);
            return collider && InMask(mask_, collider->gameObject());
        }
        return true;  // mixed layers: decided per child below
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const WorldObject* object = WorldObjectOf(result.m_collisionObject);
        const btCollisionWorld::LocalShapeInfo* info = result.m_localShapeInfo;
        // Bullet gives a triangle's shape part as 0 or more and marks a compound child with -1,
        // which tells the two meanings of m_triangleIndex apart.
        const bool fromMesh = info && info->m_shapePart >= 0;
        Collider* collider = world_.ColliderOfChild(*object, info ? info->m_triangleIndex : -1, fromMesh);
        // Returning the unchanged fraction leaves the ray at its present length, so a collider on
        // an unwanted layer doesn't hide one behind it.
        if (!collider || !InMask(mask_, collider->gameObject())) return m_closestHitFraction;
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        hitCollider = collider;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    Collider* hitCollider = nullptr;
    btVector3 normal{0, 0, 0};

private:
    const PhysicsWorld::Impl& world_;
    uint32_t mask_;
};

}  // namespace

bool PhysicsWorld::Impl::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                                 RaycastHit& hit) {
    // Applies queued component changes first, so a collider enabled just before is found.
    // Transforms written since the last step aren't pushed in by this; that happens in Step.
    Flush();
    const float length = glm::length(direction);
    // Refuses a zero direction and a zero or negative distance; the negated form refuses NaN as
    // well.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    const float distance = std::min(maxDistance, kMaxRayLength);
    const Vec3 dir = direction / length;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);
    ClosestColliderRay ray(*this, layerMask);
    bullet_.world().rayTest(from, to, ray);
    if (!ray.hitCollider) return false;
    hit.collider = ray.hitCollider;
    hit.gameObject = &ray.hitCollider->gameObject();
    // The fraction refers to the clipped length: 0.2 on a ray of 50 units is a distance of 10. As
    // `dir` has unit length, the distance is in world units however long the given direction was.
    hit.distance = ray.m_closestHitFraction * distance;
    hit.point = origin + dir * hit.distance;
    // Without a usable normal from Bullet the hit faces back along the ray, so the caller gets a
    // unit vector in either case.
    hit.normal = ray.normal.length2() > 0.0f ? ToGlm(ray.normal.normalized()) : -dir;
    return true;
}

void PhysicsWorld::Impl::SetIgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Error("SetIgnoreLayerCollision: layers must be 0 to 31, got " + std::to_string(layerA) + " and " +
                   std::to_string(layerB));
        return;
    }
    if (!bullet_.SetIgnoreLayers(layerA, layerB, ignore)) return;
    // Inside a callback the filter is only marked as stale, since events are still being sent;
    // DispatchEvents applies it once they are done.
    if (dispatching_)
        layerFilterStale_ = true;
    else
        bullet_.ReapplyLayerFilter();
}

bool PhysicsWorld::Impl::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // Layers out of range count as not ignored, here without a log entry.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return bullet_.Ignores(layerA, layerB);
}

}  // namespace eng
