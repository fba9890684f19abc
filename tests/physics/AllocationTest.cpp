#include <gtest/gtest.h>

#include <algorithm>


#include "tests/physics/PhysicsScene.h"

// Counts heap allocations of our code (operator new) while a window is open; Bullet's
// own go through its allocator hook, counted by the engine.
#include "tests/support/AllocationCounter.h"

using testsupport::g_allocations;
using testsupport::g_counting;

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

// Hard contacts collected for sound cost no allocation either.
TEST(AllocationTest, AFullFieldReportsItsStrongestContactsFirstWithoutAllocating) {
    PhysicsTestContext t;
    PhysicsScene scene;
    scene.Build(t, 300);
    t.physics().ReportImpacts(0.001f);
    t.Step(300);
    size_t most = 0;
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 120; ++i) {
        t.physics().Step(PhysicsTestContext::kStep);
        t.physics().DispatchEvents();
        const auto impacts = t.physics().impacts();
        most = std::max(most, impacts.size());
        for (size_t k = 1; k < impacts.size(); ++k) ASSERT_GE(impacts[k - 1].impulse, impacts[k].impulse);
    }
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0u);
    EXPECT_GT(most, 0u) << "the pusher and the disc keep balls knocking";
    EXPECT_LE(most, eng::ContactImpacts::kCapacity);
}

}  // namespace
