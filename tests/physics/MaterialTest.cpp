/*
 * Checks how two touching surfaces combine their friction, bounciness and rolling resistance by
 * watching where bodies end up. Each test builds a small scene in its own PhysicsTestContext,
 * gives the colliders their materials, steps a fixed number of ticks and compares distance, height
 * or speed with bounds. The friction tests share BuildSlope, the bounce test measures through
 * ReboundHeight, and the parameterised suites take modes and expected outcomes from case tables.
 * The last test covers who is affected when one of two colliders sharing a material changes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/physics/PhysicsTestContext.h"

namespace {

using eng::CombineMode;
using eng::GameObject;
using eng::Quat;
using eng::Vec3;
using physics_test::PhysicsTestContext;
using physics_test::Surface;

constexpr float kSlopeDegrees = 20.0f;  // tan 20° ≈ 0.36: what friction must beat to hold

struct Slope {
    GameObject* ground = nullptr;
    GameObject* box = nullptr;
    // Unit vector along the surface, so its dot product with a displacement is the distance slid
    // in units.
    Vec3 downhill{0.0f};
};

// A box of 0.2 resting on a 20° slope; the slope rises towards +x.
Slope BuildSlope(PhysicsTestContext& t, std::shared_ptr<eng::PhysicMaterial> ground,
                 std::shared_ptr<eng::PhysicMaterial> box) {
    const Quat tilt = glm::angleAxis(glm::radians(kSlopeDegrees), Vec3(0, 0, 1));
    Slope s;
    s.ground = &t.Box("Slope", {0, 0, 0}, {6, 0.2f, 2}, tilt);
    s.ground->GetComponent<eng::BoxCollider>()->SetSharedMaterial(std::move(ground));
    // Half the slope's thickness plus half the box is 0.1 + 0.1 = 0.2 along the tilted normal, so
    // the box starts just touching and has no drop to recover from.
    s.box = &t.Box("Box", tilt * Vec3(0, 0.2f, 0), {0.2f, 0.2f, 0.2f}, tilt);
    // Only the box gets a body; the slope stays static.
    s.box->AddComponent<eng::RigidBody>();
    s.box->GetComponent<eng::BoxCollider>()->SetSharedMaterial(std::move(box));
    s.downhill = tilt * Vec3(-1, 0, 0);
    return s;
}

struct FrictionCase {
    const char* name;
    CombineMode boxMode;
    CombineMode slopeMode;
    bool slides;
};

class FrictionCombineTest : public ::testing::TestWithParam<FrictionCase> {};

TEST_P(FrictionCombineTest, TheHigherModeDecidesWhetherABoxSlides) {
    // Box 0.05, slope 0.9: the average (0.475) and the maximum hold the box; the minimum
    // (0.05) and the product (0.045) let it slide.
    const FrictionCase& c = GetParam();
    PhysicsTestContext t;
    Slope s = BuildSlope(t, Surface(0.9f, c.slopeMode), Surface(0.05f, c.boxMode));
    const Vec3 start = s.box->transform().position();
    t.Step(60);
    // Motion uphill comes out negative, which is why the holding case below takes the absolute
    // value: creeping in either direction fails it.
    const float travelled = glm::dot(s.box->transform().position() - start, s.downhill);
    if (c.slides) EXPECT_GT(travelled, 0.5f);
    else EXPECT_LT(std::fabs(travelled), 0.01f);
}

// The first mode is the box's, the second the slope's. Minimum against Average slides whichever
// side carries it, and Maximum wins over both Average and Multiply. The name becomes part of the
// test's name, so it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Modes, FrictionCombineTest,
    ::testing::Values(FrictionCase{"MinimumAgainstAverage", CombineMode::Minimum, CombineMode::Average, true},
                      FrictionCase{"AverageAgainstAverage", CombineMode::Average, CombineMode::Average, false},
                      FrictionCase{"MaximumAgainstAverage", CombineMode::Maximum, CombineMode::Average, false},
                      FrictionCase{"AverageAgainstMinimum", CombineMode::Average, CombineMode::Minimum, true},
                      FrictionCase{"MultiplyAgainstMinimum", CombineMode::Multiply, CombineMode::Minimum, true},
                      FrictionCase{"MultiplyAgainstMaximum", CombineMode::Multiply, CombineMode::Maximum, false}),
    [](const ::testing::TestParamInfo<FrictionCase>& param) { return std::string(param.param.name); });

TEST(MaterialTest, StaticFrictionHoldsAtRestAndDynamicFrictionActsOnceSliding) {
    auto surface = std::make_shared<eng::PhysicMaterial>();
    surface->staticFriction = 0.6f;   // holds on 20°
    surface->dynamicFriction = 0.05f;  // does not
    PhysicsTestContext t;
    Slope s = BuildSlope(t, surface, surface);
    const Vec3 start = s.box->transform().position();
    t.Step(60);
    EXPECT_LT(glm::length(s.box->transform().position() - start), 0.01f) << "at rest, static friction holds";

    // The push is needed because static friction would go on holding the box. At a constant 1
    // unit/s, 30 ticks cover only 0.5 units, so passing 0.6 shows that the box accelerates.
    PhysicsTestContext::Body(*s.box).SetVelocity(s.downhill * 1.0f);
    const Vec3 pushed = s.box->transform().position();
    t.Step(30);
    EXPECT_GT(glm::dot(s.box->transform().position() - pushed, s.downhill), 0.6f)
        << "sliding at 1 unit/s, only dynamic friction brakes: it speeds up";
}

// Highest point a ball reaches after its first bounce, dropped from 0.9 above the floor.
float ReboundHeight(PhysicsTestContext& t, GameObject& ball) {
    auto& body = PhysicsTestContext::Body(ball);
    // A ball that does not turn upwards within 120 ticks (2 s) counts as a rebound of zero, which
    // the Minimum case accepts.
    if (!t.StepUntil([&] { return body.velocity().y > 0.1f; }, 120)) return 0.0f;
    float top = 0.0f;
    for (int i = 0; i < 60; ++i) {
        t.Step();
        // The floor's top is at y = 0 and the ball's radius is 0.1, so this is the height of its
        // underside. Starting from 0 keeps the result from going negative if the ball sinks in
        // slightly.
        top = std::max(top, ball.transform().position().y - 0.1f);
    }
    return top;
}

struct BounceCase {
    const char* name;
    CombineMode ballMode;
    // Inclusive bounds for the rebound height, in units.
    float low, high;
};

class BounceCombineTest : public ::testing::TestWithParam<BounceCase> {};

TEST_P(BounceCombineTest, BouncinessCombinesLikeFriction) {
    const BounceCase& c = GetParam();
    PhysicsTestContext t;
    t.Box("Floor", {0, -0.1f, 0}, {2, 0.2f, 2});  // bounciness 0, Average
    GameObject& ball = t.Ball("Ball", {0, 1.0f, 0});
    ball.GetComponent<eng::SphereCollider>()->SetSharedMaterial(
        Surface(0.6f, CombineMode::Average, 0.8f, c.ballMode));
    const float height = ReboundHeight(t, ball);
    EXPECT_GE(height, c.low);
    EXPECT_LE(height, c.high);
}

// The floor's bounciness is 0 and the ball's 0.8. From a drop of 0.9 the ideal rebounds are 0.9 ×
// 0.64 = 0.576, 0.9 × 0.16 = 0.144 and 0, each inside its bounds.
INSTANTIATE_TEST_SUITE_P(
    Modes, BounceCombineTest,
    // Restitution e gives back e² of the drop height.
    ::testing::Values(BounceCase{"Maximum", CombineMode::Maximum, 0.45f, 0.7f},   // e = 0.8
                      BounceCase{"Average", CombineMode::Average, 0.08f, 0.25f},  // e = 0.4
                      BounceCase{"Minimum", CombineMode::Minimum, 0.0f, 0.02f}),  // e = 0
    [](const ::testing::TestParamInfo<BounceCase>& param) { return std::string(param.param.name); });

// A ball of radius 0.1 set rolling along a floor tilted `slopeDegrees` (rising
// towards +x) with `rolling` resistance on the floor; where it is after `seconds`.
struct RollingCase {
    const char* name;
    float rolling;       // the floor's; the ball's is 0 and the two average
    float slopeDegrees;  // the floor falls towards -x
    float startSpeed;    // units/s towards +x, uphill
    bool comesToRest;
};

class RollingFrictionTest : public ::testing::TestWithParam<RollingCase> {};

TEST_P(RollingFrictionTest, ABallStopsOnlyWhereItsResistanceHoldsIt) {
    const RollingCase& c = GetParam();
    PhysicsTestContext t;
    const Quat tilt = glm::angleAxis(glm::radians(c.slopeDegrees), Vec3(0, 0, 1));
    auto floorSurface = Surface(0.5f, CombineMode::Average);
    // Doubled because averaging with the ball's 0 halves it again: for 0.01 the floor gets 0.02,
    // and (0.02 + 0) / 2 = 0.01.
    floorSurface->rollingFriction = 2.0f * c.rolling;
    GameObject& floor = t.Box("Floor", {0, 0, 0}, {30, 0.2f, 2}, tilt);
    floor.GetComponent<eng::BoxCollider>()->SetSharedMaterial(floorSurface);
    GameObject& ball = t.Ball("Ball", tilt * Vec3(0, 0.2f, 0));
    ball.GetComponent<eng::SphereCollider>()->SetSharedMaterial(Surface(0.5f, CombineMode::Average));
    t.Step(10);  // settled on the floor
    PhysicsTestContext::Body(ball).SetVelocity(tilt * Vec3(c.startSpeed, 0, 0));
    // 300 ticks are 5 s. On the flat, a ball keeping its 1 unit/s covers 5 units, well short of
    // the floor's end 15 units from the middle.
    t.Step(300);
    // Speed ignores direction, so a ball rolling back downhill counts as moving just like one
    // still rolling on.
    const float speed = glm::length(PhysicsTestContext::Body(ball).velocity());
    if (c.comesToRest) EXPECT_LT(speed, 0.01f);
    else EXPECT_GT(speed, 0.2f);
}

// tan 3° ≈ 0.052 is below the limit of 0.01 / 0.1 = 0.1 and tan 9° ≈ 0.158 is above it, so the two
// slopes fall on either side.
INSTANTIATE_TEST_SUITE_P(
    Slopes, RollingFrictionTest,
    // Combined resistance 0.01 on a ball of 0.1 holds up to atan(0.1) ≈ 5.7°.
    ::testing::Values(RollingCase{"NoneRollsOnForEver", 0.0f, 0.0f, 1.0f, false},
                      RollingCase{"StopsOnTheFlat", 0.01f, 0.0f, 1.0f, true},
                      RollingCase{"HeldOnAGentleSlope", 0.01f, 3.0f, 1.0f, true},
                      RollingCase{"RollsBackDownASteepOne", 0.01f, 9.0f, 1.0f, false}),
    [](const ::testing::TestParamInfo<RollingCase>& param) { return std::string(param.param.name); });

TEST(MaterialTest, AColliderEditsItsOwnCopyOfASharedSurface) {
    PhysicsTestContext t;
    t.Box("Floor", {0, -0.1f, 0}, {4, 0.2f, 2});
    // Maximum against the floor's 0 leaves 0.8 for the shared ball; once its own copy is set to 0,
    // the other ball gets max(0, 0) = 0.
    auto bouncy = Surface(0.6f, CombineMode::Average, 0.8f, CombineMode::Maximum);
    GameObject& own = t.Ball("Own", {-1, 1.0f, 0});
    GameObject& shared = t.Ball("Shared", {1, 1.0f, 0});
    auto& ownCollider = *own.GetComponent<eng::SphereCollider>();
    ownCollider.SetSharedMaterial(bouncy);
    shared.GetComponent<eng::SphereCollider>()->SetSharedMaterial(bouncy);

    // Asking for material() detaches this collider from the shared surface, so the write stays
    // local. The checks below cover both halves: the old value and the changed pointer.
    ownCollider.material().bounciness = 0.0f;  // read again before the next step
    EXPECT_FLOAT_EQ(bouncy->bounciness, 0.8f) << "the shared surface is untouched";
    EXPECT_NE(ownCollider.sharedMaterial(), bouncy);

    float ownTop = 0.0f, sharedTop = 0.0f;
    for (int i = 0; i < 90; ++i) {
        t.Step();
        // Both balls start at a height of 1.0, which would be the maximum if the fall were
        // counted. These are centre heights: a ball at rest reads 0.1.
        if (i > 40) {  // after the first impact
            ownTop = std::max(ownTop, own.transform().position().y);
            sharedTop = std::max(sharedTop, shared.transform().position().y);
        }
    }
    EXPECT_LT(ownTop, 0.15f) << "its own copy does not bounce";
    EXPECT_GT(sharedTop, 0.4f) << "the other ball still bounces";
}

}  // namespace
