#include <gtest/gtest.h>

#include <algorithm>

#include "tests/physics/PhysicsScene.h"

// Hard new contacts reported for sound: a ball landing is one impact, harder from
// higher up; a ball resting or rolling makes none; zones never do.
namespace {

using physics_test::PhysicsTestContext;

// The strongest impact between `a` and `b` over the steps until the ball rests, and
// the number of steps that reported one.
struct Landing {
    float strongest = 0.0f;
    int steps = 0;
    int lateSteps = 0;  // reports once the ball had long come to rest
};

Landing Drop(float height, bool report = true) {
    PhysicsTestContext t;
    eng::GameObject& floor = t.Box("Floor", {0, -0.1f, 0}, {2, 0.2f, 2});
    t.Box("Zone", {0, 0.3f, 0}, {2, 0.2f, 2}, eng::kQuatIdentity, /*trigger=*/true);
    eng::GameObject& ball = t.Ball("Ball", {0, height, 0});
    if (report) t.physics().ReportImpacts(0.01f);
    Landing landing;
    for (int step = 0; step < 240; ++step) {
        t.Step();
        bool any = false;
        for (const eng::ContactImpact& i : t.physics().impacts()) {
            EXPECT_EQ(i.a, &ball) << "the moving body comes first";
            EXPECT_EQ(i.b, &floor) << "zones push nothing and make no impact";
            EXPECT_NEAR(i.point.y, 0.0f, 0.05f) << "on the floor's top";
            landing.strongest = std::max(landing.strongest, i.impulse);
            any = true;
        }
        landing.steps += any;
        landing.lateSteps += any && step >= 180;
    }
    return landing;
}

TEST(ContactImpactTest, ALandingIsReportedOnceAndHarderFromHigherUp) {
    const Landing low = Drop(0.3f), high = Drop(1.5f);
    EXPECT_GT(low.strongest, 0.01f);
    EXPECT_GT(high.strongest, low.strongest * 1.5f) << "a fall from five times the height strikes harder";
    EXPECT_LE(high.steps, 6) << "the first touch and a few bounces, not every step the ball rests";
    EXPECT_EQ(high.lateSteps, 0) << "a ball at rest makes no sound";
    EXPECT_EQ(Drop(1.5f, /*report=*/false).steps, 0) << "nothing is collected until asked for";
}

}  // namespace
