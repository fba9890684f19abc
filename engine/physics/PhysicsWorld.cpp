/*
 * Thin front of the physics world: calls are forwarded to Impl, which holds the Bullet side, while
 * this layer adds impact reporting and a process-wide count of Bullet's allocations. Step
 * simulates first and then collects impacts, since these are read from the contacts the step
 * leaves behind.
 */
#include "engine/physics/PhysicsWorld.h"

#include <atomic>
#include <cstdlib>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/physics/PhysicsWorldImpl.h"

namespace eng {
namespace {

std::atomic<uint64_t> g_bulletAllocations{0};

void* CountedAlloc(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void CountedFree(void* memory) { std::free(memory); }

// Bullet's allocator hook is process-wide; counting costs one relaxed add per call.
void CountBulletAllocations() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(&CountedAlloc, &CountedFree);
        return true;
    }();
    (void)installed;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene, const PhysicsSettings& settings) : settings_(settings) {
    // Must come before Impl is built, so that memory Bullet takes there is counted and is released
    // by the matching free function.
    CountBulletAllocations();
    impl_ = std::make_unique<Impl>(scene, settings_);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    impl_->Step(dt);
    if (impactThreshold_ > 0.0f) impacts_.Collect(impl_->bulletWorld(), impactThreshold_);
}

void PhysicsWorld::ReportImpacts(float minImpulse) {
    // Zero, negative and NaN thresholds all end up as 0, which switches collecting off; clearing
    // the list keeps old impacts from being read afterwards.
    impactThreshold_ = minImpulse > 0.0f ? minImpulse : 0.0f;
    impacts_.Clear();
}

void PhysicsWorld::DispatchEvents() { impl_->DispatchEvents(); }

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit) const {
    return impl_->Raycast(origin, direction, maxDistance, layerMask, hit);
}

void PhysicsWorld::SetIgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    impl_->SetIgnoreLayerCollision(layerA, layerB, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return impl_->GetIgnoreLayerCollision(layerA, layerB);
}

uint64_t PhysicsWorld::BulletAllocationCount() { return g_bulletAllocations.load(std::memory_order_relaxed); }

}  // namespace eng
