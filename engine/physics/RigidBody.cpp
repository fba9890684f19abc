/*
 * Carries a body component's calls over to its object in the physics world. Each call looks that
 * object up afresh through the scene's world, so no pointer to it is kept between calls. While
 * there is no object, velocities wait in the pending fields, forces and move targets are dropped,
 * and pose reads fall back to the transform. Enabling, disabling and SetKinematic only notify the
 * world, which applies the change later; position, rotation and IsSleeping flush those changes
 * before they look.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace eng {
namespace {

// Does not flush, so a body whose activation is still queued may yield null here. Every caller has
// to cope with that.
WorldObject* ObjectOf(const RigidBody& body) {
    PhysicsWorld::Impl* world = PhysicsWorld::Impl::Of(body);
    return world ? world->Find(body) : nullptr;
}

// For queries that read the world: queued activations count.
WorldObject* FlushedObjectOf(const RigidBody& body) {
    PhysicsWorld::Impl* world = PhysicsWorld::Impl::Of(body);
    if (!world) return nullptr;
    // Changes wait while trigger events are being sent, so inside a callback the lookup below can
    // still find the state from before them.
    world->Flush();
    return world->Find(body);
}

// The Bullet body when it takes forces: dynamic and active, whether or not it is in the
// world yet (a ball activated from a trigger callback enters after the callbacks). An
// inactive body takes none: the pool's per-step update pushes balls out of play too,
// and those pushes must not all land when the ball comes back.
btRigidBody* DynamicBodyOf(const RigidBody& body) {
    if (body.isKinematic || !body.isActiveAndEnabled()) return nullptr;
    WorldObject* object = ObjectOf(body);
    return object ? object->rigidBody() : nullptr;
}

}  // namespace

void RigidBody::Describe(Fields<RigidBody>& f) {
    f("mass", &RigidBody::mass)("drag", &RigidBody::drag)("angularDrag", &RigidBody::angularDrag)(
        "useGravity", &RigidBody::useGravity)("isKinematic", &RigidBody::isKinematic)(
        "continuous", &RigidBody::continuous)("canSleep", &RigidBody::canSleep);
}

// The handle and the pending velocities stay at their defaults. A copied handle would make two
// components name the same world object.
RigidBody::RigidBody(const RigidBody& other)
    : ComponentOf<RigidBody>(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      continuous(other.continuous),
      canSleep(other.canSleep) {}

Vec3 RigidBody::velocity() const {
    if (WorldObject* object = ObjectOf(*this)) return ToGlm(object->rigidBody()->getLinearVelocity());
    return pendingVelocity_;
}

void RigidBody::SetVelocity(const Vec3& v) {
    WorldObject* object = ObjectOf(*this);
    if (!object) {
        // Stored before the kinematic test below, so a kinematic body without an object keeps the
        // value too.
        pendingVelocity_ = v;
        return;
    }
    if (isKinematic) return;  // a kinematic body's speed follows its moves
    btRigidBody& body = *object->rigidBody();
    body.setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so a new speed has to wake it. Setting zero leaves a
    // resting body asleep.
    if (v != kVec3Zero) body.activate();
}

Vec3 RigidBody::angularVelocity() const {
    if (WorldObject* object = ObjectOf(*this)) return ToGlm(object->rigidBody()->getAngularVelocity());
    return pendingAngularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vec3& w) {
    WorldObject* object = ObjectOf(*this);
    if (!object) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (isKinematic) return;
    btRigidBody& body = *object->rigidBody();
    body.setAngularVelocity(ToBt(w));
    if (w != kVec3Zero) body.activate();
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
    btRigidBody* body = DynamicBodyOf(*this);
    // An inverse mass of 0 is Bullet's mark for a body that forces cannot move; leaving here also
    // keeps the division below from dividing by zero.
    if (!body || body->getInvMass() == 0.0f) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(f); break;
        // Bullet multiplies a force by the inverse mass, so dividing first cancels the mass. With
        // mass 2 the inverse is 0.5: an acceleration of 3 becomes a force of 6, which gives 3
        // again.
        case ForceMode::Acceleration: body->applyCentralForce(f / body->getInvMass()); break;
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + f); break;
    }
    // Unlike SetVelocity, this wakes the body even when the vector is zero.
    body->activate();
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* body = DynamicBodyOf(*this);
    if (!body || body->getInvMass() == 0.0f) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body->applyTorque(t); break;
        case ForceMode::Acceleration: {
            const btMatrix3x3& inverseInertia = body->getInvInertiaTensorWorld();
            // A zero determinant means there is no inverse to take, as when the body cannot turn
            // about some axis. The request is dropped and the body is not woken.
            if (inverseInertia.determinant() == 0.0f) return;
            // Torque is inertia times angular acceleration, and inverting the inverse tensor gives
            // the inertia. If it is 0.5 on each axis, an acceleration of 4 about one of them needs
            // a torque of 8.
            body->applyTorque(inverseInertia.inverse() * t);
            break;
        }
        case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body->setAngularVelocity(body->getAngularVelocity() + t); break;
    }
    body->activate();
}

// Only records the target for the step to pick up; a second call before then replaces the first.
// Position and rotation have separate flags, so either can be set alone.
void RigidBody::MovePosition(const Vec3& position) {
    if (WorldObject* object = ObjectOf(*this)) {
        object->hasTargetPosition = true;
        object->targetPosition = position;
    }
}

void RigidBody::MoveRotation(const Quat& rotation) {
    if (WorldObject* object = ObjectOf(*this)) {
        object->hasTargetRotation = true;
        // Keeps the stored target at unit length: w = 2 with the rest 0 becomes w = 1.
        object->targetRotation = glm::normalize(rotation);
    }
}

namespace {
// The body's pose unless its transform was written since the last step (a teleport the
// next step carries out) or it is out of the world.
const btRigidBody* PosedBody(const RigidBody& body) {
    const WorldObject* object = FlushedObjectOf(body);
    // With the object's stamp at 7 and the transform's at 8, the transform has been written since,
    // so callers read the new transform and not the pose from before the teleport.
    if (!object || !object->inWorld || body.transform().worldStamp() != object->stamp) return nullptr;
    return object->rigidBody();
}
}  // namespace

Vec3 RigidBody::position() const {
    if (const btRigidBody* body = PosedBody(*this)) return ToGlm(body->getWorldTransform().getOrigin());
    return transform().position();
}

Quat RigidBody::rotation() const {
    if (const btRigidBody* body = PosedBody(*this)) return ToGlm(body->getWorldTransform().getRotation());
    return transform().rotation();
}

void RigidBody::WakeUp() {
    WorldObject* object = ObjectOf(*this);
    if (object && object->inWorld && !isKinematic) object->rigidBody()->activate();
}

bool RigidBody::IsSleeping() const {
    const WorldObject* object = FlushedObjectOf(*this);
    return !object || !object->inWorld || !object->rigidBody()->isActive();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (isKinematic == kinematic) return;
    // Forces are refused or accepted by the new value at once, since DynamicBodyOf reads this
    // field; the world object follows when the queued change is applied.
    isKinematic = kinematic;
    if (PhysicsWorld::Impl* world = PhysicsWorld::Impl::Of(*this)) world->BodyChanged(*this);
}

// Sends the same notice as OnDisable, so the world has to read the component's state to learn
// which of the two happened.
void RigidBody::OnEnable() {
    if (PhysicsWorld::Impl* world = PhysicsWorld::Impl::Of(*this)) world->BodyChanged(*this);
}

void RigidBody::OnDisable() {
    if (PhysicsWorld::Impl* world = PhysicsWorld::Impl::Of(*this)) world->BodyChanged(*this);
}

void RigidBody::OnDestroy() {
    if (PhysicsWorld::Impl* world = PhysicsWorld::Impl::Of(*this)) world->BodyDestroyed(*this);
}

}  // namespace eng
