// Placeholder until the Bullet world lands.
#include "engine/physics/PhysicsWorld.h"

namespace eng {
struct PhysicsWorld::Impl {};
PhysicsWorld::PhysicsWorld(Scene&, const PhysicsSettings& settings) : settings_(settings), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DispatchEvents() {}
bool PhysicsWorld::Raycast(const Vec3&, const Vec3&, float, uint32_t, RaycastHit&) const { return false; }
void PhysicsWorld::SetIgnoreLayerCollision(int, int, bool) {}
}  // namespace eng
