#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/physics/PhysicsScene.h"

// Counts heap allocations of our code (operator new) while a window is open; Bullet's
// own go through its allocator hook, counted by the engine.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_allocations{0};
}  // namespace

// Kept out of line: inlined into callers, GCC would pair free() with new and warn.
__attribute__((noinline)) void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using physics_test::PhysicsScene;
using physics_test::PhysicsTestContext;

TEST(AllocationTest, SteppingAWarmWorldAllocatesNothing) {
    PhysicsTestContext t;
    PhysicsScene scene;
    scene.Build(t, 300);
    t.Step(600);  // warm-up: pools and arrays reach their working size

    const uint64_t bulletBefore = eng::PhysicsWorld::BulletAllocationCount();
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 120; ++i) {
        t.physics().Step(PhysicsTestContext::kStep);
        t.physics().DispatchEvents();
    }
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0u) << "our code";
    EXPECT_EQ(eng::PhysicsWorld::BulletAllocationCount() - bulletBefore, 0u) << "Bullet";
}

}  // namespace
