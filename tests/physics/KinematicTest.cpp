/*
 * Checks how kinematic bodies act on balls, and how a sleeping ball notices that its support has
 * gone. The tests first let the ball fall asleep, so the later motion has to wake it as well as
 * move it. Pushers and discs are driven by a callback registered with EveryStep, which sets the
 * next pose through MovePosition or MoveRotation, while direct transform writes serve as
 * teleports. Results are read from the transforms after stepping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/PhysicsTestContext.h"

namespace {

using eng::GameObject;
using eng::Quat;
using eng::Vec3;
using physics_test::PhysicsTestContext;

constexpr float kBallRadius = 0.1f;

bool Asleep(GameObject& ball) { return PhysicsTestContext::Body(ball).IsSleeping(); }

TEST(KinematicTest, PusherPushesARestingBallOffTheLedgeWithoutPassingThrough) {
    PhysicsTestContext t;
    t.Box("Ledge", {0, -0.1f, 0}, {2, 0.2f, 1});  // top at y = 0, edge at x = 1
    GameObject& ball = t.Ball("Ball", {0, kBallRadius, 0});
    GameObject& pusher = t.KinematicBox("Pusher", {-0.8f, 0.15f, 0}, {0.2f, 0.3f, 1});
    ASSERT_TRUE(t.StepUntil([&] { return Asleep(ball); }, 600)) << "the ball settles first";

    float x = -0.8f;
    // The callback holds x by reference, so x must outlive the stepping. It also serves as the
    // expected pose at the end.
    t.EveryStep(pusher, [&] {
        x += 0.6f * PhysicsTestContext::kStep;  // 0.6 units/s
        PhysicsTestContext::Body(pusher).MovePosition({x, 0.15f, 0});
    });
    bool passedThrough = false;
    // Stops early once the ball has dropped. 300 steps move the pusher 3 units, and about 1.6
    // bring its face close enough to the edge to send the ball over.
    for (int i = 0; i < 300 && ball.transform().position().y > -0.5f; ++i) {
        t.Step();
        const float gap = ball.transform().position().x - pusher.transform().position().x;
        // The centres are at least 0.1 (half the pusher) + 0.1 (radius) apart when the two touch,
        // and 0.02 of overlap is allowed. The check ends once the ball's centre is below the
        // ledge's top, where the gap no longer means anything.
        if (ball.transform().position().y > 0.0f && gap < 0.1f + kBallRadius - 0.02f) passedThrough = true;
    }
    EXPECT_FALSE(passedThrough) << "the ball stays in front of the pusher's face";
    EXPECT_LT(ball.transform().position().y, -0.5f) << "pushed over the edge, it falls";
    EXPECT_NEAR(pusher.transform().position().x, x, 1e-5f) << "a kinematic pose is written to its transform";
}

// A disc of radius 1 with its top at y = 0, turned a quarter turn per second about +y
// by MoveRotation in every step.
struct Turntable {
    GameObject& disc;
    float angle = 0.0f;  // radians

    explicit Turntable(PhysicsTestContext& t) : disc(t.scene().CreateObject("Disc")) {
        disc.transform().SetPosition({0, -0.05f, 0});
        auto& shape = disc.AddComponent<eng::CylinderCollider>();
        shape.radius = 1.0f;
        shape.height = 0.1f;
        disc.AddComponent<eng::RigidBody>().isKinematic = true;
    }
    void Start(PhysicsTestContext& t) {
        // The callback captures this, so the Turntable must stay alive and at the same address for
        // as long as the world is stepped.
        t.EveryStep(disc, [this] {
            // The angle is accumulated and passed as an absolute rotation, so the tests can
            // compare the ball with the same number.
            angle += 0.5f * static_cast<float>(M_PI) * PhysicsTestContext::kStep;
            PhysicsTestContext::Body(disc).MoveRotation(glm::angleAxis(angle, Vec3(0, 1, 0)));
        });
    }
};

// The result lies between -π and π and wraps after half a turn. The tests stop at 90 steps, about
// 2.36 radians, which is below π, so it can be compared with the table's angle directly.
float AngleAboutY(const Vec3& p) { return std::atan2(-p.z, p.x); }  // +y turns +x towards −z

TEST(KinematicTest, TurningDiscCarriesABallInItsPocketRound) {
    PhysicsTestContext t;
    Turntable table(t);
    // A pocket of three walls on child objects: part of the disc's compound.
    const struct {
        Vec3 position, size;
    } walls[] = {{{0.6f, 0.15f, 0.14f}, {0.6f, 0.2f, 0.04f}},
                 {{0.6f, 0.15f, -0.14f}, {0.6f, 0.2f, 0.04f}},
                 {{0.92f, 0.15f, 0}, {0.04f, 0.2f, 0.32f}}};
    // The side walls' inner faces are at z = ±0.12, leaving 0.02 on either side of the ball. The
    // end wall's inner face at x = 0.9 keeps the ball from sliding outwards.
    for (const auto& w : walls) {
        GameObject& wall = t.scene().CreateObject("Wall", &table.disc);
        wall.transform().SetPosition(w.position);
        PhysicsTestContext::AddBox(wall, w.size, eng::kVec3Zero);
    }
    GameObject& ball = t.Ball("Ball", {0.6f, kBallRadius, 0});
    ASSERT_TRUE(t.StepUntil([&] { return Asleep(ball); }, 600));

    table.Start(t);
    t.Step(90);  // three eighths of a turn
    const Vec3 p = ball.transform().position();
    EXPECT_NEAR(AngleAboutY(p), table.angle, 0.15f) << "the pocket carried the ball with the disc";
    EXPECT_GT(p.y, 0.0f);
    // Still within the disc's radius, so the ball was carried round and not thrown over the end
    // wall.
    EXPECT_LT(std::hypot(p.x, p.z), 1.0f);
}

TEST(KinematicTest, BareTurningDiscDragsARollingBallAtTwoSeventhsOfItsTurn) {
    PhysicsTestContext t;
    Turntable table(t);
    GameObject& ball = t.Ball("Ball", {0.6f, kBallRadius, 0});
    ASSERT_TRUE(t.StepUntil([&] { return Asleep(ball); }, 600));

    table.Start(t);
    t.Step(90);
    // A solid ball rolling without slipping on a turntable circles at 2/7 of its rate:
    // the disc's surface speed reaches the ball only through friction.
    const Vec3 p = ball.transform().position();
    // The disc turns 135 degrees, so the ball should come round by about 39. Sticking to the disc
    // would give a ratio of 1 and no friction a ratio of 0.
    EXPECT_NEAR(AngleAboutY(p) / table.angle, 2.0f / 7.0f, 0.08f);
    EXPECT_GT(p.y, 0.0f);
}

// A resting, sleeping ball and what happens to what it rests on.
struct SupportCase {
    const char* name;
    bool kinematic;
    // A plain function pointer, so the lambdas in the case list cannot capture anything and work
    // only on the platform they are given.
    void (*remove)(GameObject& platform);
};

class SupportTest : public ::testing::TestWithParam<SupportCase> {};

TEST_P(SupportTest, ASleepingBallFallsWhenItsPlatformGoes) {
    const SupportCase& c = GetParam();
    PhysicsTestContext t;
    GameObject& platform = c.kinematic ? t.KinematicBox("Platform", {0, -0.1f, 0}, {1, 0.2f, 1})
                                       : t.Box("Platform", {0, -0.1f, 0}, {1, 0.2f, 1});
    GameObject& ball = t.Ball("Ball", {0, kBallRadius, 0});
    ASSERT_TRUE(t.StepUntil([&] { return Asleep(ball); }, 600));
    // More steps with the ball asleep show that it stays up while the platform is there, so the
    // fall below can only come from the removal.
    t.Step(30);
    ASSERT_NEAR(ball.transform().position().y, kBallRadius, 0.01f);

    c.remove(platform);
    // Nothing touches the ball itself here. It has to be woken by the change to its platform, and
    // then falls about 1.2 units in these 30 steps.
    t.Step(30);
    EXPECT_LT(ball.transform().position().y, -0.5f) << "the ball woke and fell";
}

// The cases differ in how the support goes: a transform write, a disabled object or collider, or a
// kinematic move carried out by the step. The teleport down to y = -3 leaves the platform below
// the ball, but too far down to catch it within the test.
INSTANTIATE_TEST_SUITE_P(
    Platforms, SupportTest,
    ::testing::Values(
        SupportCase{"StaticMovedAway", false,
                    [](GameObject& p) { p.transform().SetPosition({3, -0.1f, 0}); }},
        SupportCase{"StaticDeactivated", false, [](GameObject& p) { p.SetActive(false); }},
        SupportCase{"StaticColliderDisabled", false,
                    [](GameObject& p) { p.GetComponent<eng::BoxCollider>()->SetEnabled(false); }},
        SupportCase{"KinematicDeactivated", true, [](GameObject& p) { p.SetActive(false); }},
        SupportCase{"KinematicMovedAway", true,
                    [](GameObject& p) { PhysicsTestContext::Body(p).MovePosition({3, -0.1f, 0}); }},
        SupportCase{"KinematicTeleported", true,
                    [](GameObject& p) { p.transform().SetPosition({0, -3, 0}); }}),
    [](const ::testing::TestParamInfo<SupportCase>& param) { return std::string(param.param.name); });

}  // namespace
