/*
 * Checks how a rigid body reacts to forces, transform writes, deactivation, kinematic switching
 * and its colliders. A test builds its own world, changes a body or its object between steps, and
 * compares velocity or position with values worked out by hand. Much of it concerns order: what
 * shows at once, what waits for the next step, and what is dropped when a ball leaves play. Many
 * tests turn gravity off so that the velocity comes from the force under test alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/physics/PhysicsTestContext.h"

namespace {

using eng::ForceMode;
using eng::GameObject;
using eng::Vec3;
using physics_test::PhysicsTestContext;

constexpr float kStep = PhysicsTestContext::kStep;

struct ForceCase {
    const char* name;
    ForceMode mode;
    Vec3 amount;     // given to a ball of mass 2
    bool immediate;  // the velocity changes before the step
};

class ForceModeTest : public ::testing::TestWithParam<ForceCase> {};

// The amounts are scaled so that the four modes agree on 1 unit/s for mass 2. Force gives (2 /
// kStep) · kStep / 2 = 1 and Impulse gives 2 / 2 = 1, while the other two modes ignore mass.
TEST_P(ForceModeTest, EachModeChangesTheVelocityByOneUnitPerSecond) {
    const ForceCase& c = GetParam();
    PhysicsTestContext t;
    GameObject& ball = t.Ball("Ball", {0, 0, 0}, 0.1f, 2.0f);
    auto& body = PhysicsTestContext::Body(ball);
    body.useGravity = false;
    t.Step();

    body.AddForce(c.amount, c.mode);
    // Impulse and VelocityChange act on the velocity straight away. Force and Acceleration wait
    // for the step, so the velocity still reads 0 here.
    EXPECT_NEAR(body.velocity().x, c.immediate ? 1.0f : 0.0f, 1e-5f);
    t.Step();
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
    // A second step with no new force: one that was not cleared would bring the velocity to 2.
    t.Step();
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f) << "a force acts over one step only";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, {2.0f / kStep, 0, 0}, false},  // F·dt/m
                      ForceCase{"Acceleration", ForceMode::Acceleration, {1.0f / kStep, 0, 0}, false},
                      ForceCase{"Impulse", ForceMode::Impulse, {2.0f, 0, 0}, true},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, {1.0f, 0, 0}, true}),
    [](const ::testing::TestParamInfo<ForceCase>& param) { return std::string(param.param.name); });

TEST(BodyTest, TorqueModesSpinTheBall) {
    PhysicsTestContext t;
    GameObject& ball = t.Ball("Ball", {0, 0, 0}, 0.1f, 2.0f);
    auto& body = PhysicsTestContext::Body(ball);
    body.useGravity = false;
    // Without drag, the torques are the only thing that changes the spin.
    body.angularDrag = 0.0f;
    t.Step();
    // Both modes used here leave the inertia out, so neither mass nor radius enters the sums: (1 /
    // kStep) · kStep = 1 rad/s, and the VelocityChange then adds 1 more without a step.
    body.AddTorque({0, 1.0f / kStep, 0}, ForceMode::Acceleration);
    t.Step();
    EXPECT_NEAR(body.angularVelocity().y, 1.0f, 1e-3f);
    body.AddTorque({0, 1.0f, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(body.angularVelocity().y, 2.0f, 1e-3f);
}

TEST(BodyTest, WritingTheTransformOfADynamicBodyTeleportsIt) {
    PhysicsTestContext t;
    GameObject& ball = t.Ball("Ball", {0, 5, 0});
    t.Step(30);
    ASSERT_LT(ball.transform().position().y, 4.5f);

    ball.transform().SetPosition({3, 10, 0});
    EXPECT_EQ(PhysicsTestContext::Body(ball).position(), Vec3(3, 10, 0)) << "seen before the step";
    t.Step();
    EXPECT_NEAR(ball.transform().position().x, 3.0f, 1e-5f);
    // After half a second of falling the ball does about 4.9 units/s, or 0.08 units in a step, so
    // the tolerance holds even if the teleport keeps its speed.
    EXPECT_NEAR(ball.transform().position().y, 10.0f, 0.2f) << "moved there, then fell for one step";
}

TEST(BodyTest, APooledBallComesBackWhereItWasPutWithTheVelocityItWasGiven) {
    PhysicsTestContext t;
    t.Box("Floor", {0, -0.1f, 0}, {4, 0.2f, 4});
    GameObject& ball = t.Ball("Ball", {0, 1, 0});
    auto& body = PhysicsTestContext::Body(ball);
    // 20 steps bring the ball to about -3.3 units/s while it is still above the floor, so there is
    // a real fall speed to get rid of.
    t.Step(20);
    ASSERT_LT(body.velocity().y, -1.0f);

    ball.SetActive(false);  // out of play
    t.Step(10);
    body.SetVelocity(eng::kVec3Zero);  // as the controller does while it is inactive
    ball.transform().SetPosition({1, 0.5f, 1});
    ball.SetActive(true);
    // Read before any step: the position written while the ball was inactive must be in force as
    // soon as it is active.
    EXPECT_EQ(body.position(), Vec3(1, 0.5f, 1));
    t.Step();
    // One step of gravity from rest is about -0.16 units/s. A leftover fall speed would give more
    // than -3.
    EXPECT_NEAR(body.velocity().y, -9.81f * kStep, 1e-3f) << "it starts from rest";
    EXPECT_NEAR(ball.transform().position().x, 1.0f, 1e-5f);
}

TEST(BodyTest, AForceGivenRightAfterReuseInTheSameFrameIsKept) {
    // The pool hands out the ball it just took back: off and on again before a step.
    PhysicsTestContext t;
    GameObject& ball = t.Ball("Ball", {0, 0, 0});
    auto& body = PhysicsTestContext::Body(ball);
    body.useGravity = false;
    t.Step();
    body.AddForce({60, 0, 0});  // dropped: the ball leaves before the step
    ball.SetActive(false);
    body.SetVelocity(eng::kVec3Zero);
    ball.SetActive(true);
    // 60 units of force over one step of 1/60 s give the 1 unit/s expected along y. The first push
    // would show up as the same speed along x.
    body.AddForce({0, 60, 0});
    t.Step();
    EXPECT_NEAR(body.velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(body.velocity().y, 1.0f, 1e-4f);
}

TEST(BodyTest, ForcesGivenWhileOutOfPlayAreDropped) {
    PhysicsTestContext t;
    GameObject& ball = t.Ball("Ball", {0, 0, 0});
    auto& body = PhysicsTestContext::Body(ball);
    body.useGravity = false;
    t.Step();
    ball.SetActive(false);
    // Had these 30 pushes been stored, they would add up to 5.8 · 30 / 60 = 2.9 units/s once the
    // ball is back.
    for (int i = 0; i < 30; ++i) {  // the pool's update keeps pushing every ball
        body.AddForce({0, -5.8f, 0}, ForceMode::Acceleration);
        t.Step();
    }
    body.SetVelocity(eng::kVec3Zero);
    ball.SetActive(true);
    t.Step();
    EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 1e-5f);
}

TEST(BodyTest, SwitchingToKinematicHoldsTheBodyAndBackLetsItFall) {
    PhysicsTestContext t;
    GameObject& ball = t.Ball("Ball", {0, 5, 0});
    auto& body = PhysicsTestContext::Body(ball);
    t.Step(10);
    body.SetKinematic(true);
    // Taken after the switch, with the ball already falling, so any speed it went on using would
    // move it off this height.
    const float held = ball.transform().position().y;
    t.Step(30);
    EXPECT_FLOAT_EQ(ball.transform().position().y, held);
    body.SetKinematic(false);
    // Half a second of falling from rest covers about 1.2 units, well beyond the 0.5 asked for.
    t.Step(30);
    EXPECT_LT(ball.transform().position().y, held - 0.5f);
}

// A square slab of four convex pieces around a square hole in the middle.
std::shared_ptr<eng::Mesh> HoledSlab() {
    auto mesh = std::make_shared<eng::Mesh>();
    // Returns the eight corners of a box spanning the slab's thickness, so its top is at y = 0.05.
    auto piece = [](float x0, float x1, float z0, float z1) {
        std::vector<Vec3> p;
        for (float x : {x0, x1})
            for (float y : {-0.05f, 0.05f})
                for (float z : {z0, z1}) p.push_back({x, y, z});
        return p;
    };
    // Two strips run the full length in z, and two shorter pieces fill the gap between them,
    // leaving x and z from -0.2 to 0.2 open. The pieces share faces but do not overlap.
    mesh->convexPieces = {piece(-1, -0.2f, -1, 1), piece(0.2f, 1, -1, 1), piece(-0.2f, 0.2f, -1, -0.2f),
                          piece(-0.2f, 0.2f, 0.2f, 1)};
    return mesh;
}

TEST(BodyTest, AMeshWithConvexPiecesKeepsItsHoles) {
    PhysicsTestContext t;
    GameObject& slab = t.scene().CreateObject("Slab");
    // The slab gets no rigid body, so it stays put. A single convex hull around the whole mesh
    // would close the hole and hold up the first ball.
    slab.AddComponent<eng::MeshCollider>().mesh = HoledSlab();
    GameObject& overHole = t.Ball("OverHole", {0, 0.5f, 0});
    GameObject& overSolid = t.Ball("OverSolid", {0.6f, 0.5f, 0});
    t.Step(60);
    EXPECT_LT(overHole.transform().position().y, -0.5f) << "a 0.2 ball drops through the 0.4 hole";
    // The slab's top at 0.05 plus the ball's radius of 0.1.
    EXPECT_NEAR(overSolid.transform().position().y, 0.15f, 0.01f) << "and rests on the slab's top";
}

TEST(BodyTest, ChildCollidersOfABodyMoveWithIt) {
    PhysicsTestContext t;
    // A falling dumbbell: two spheres on children of one body land on a floor together.
    t.Box("Floor", {0, -0.1f, 0}, {4, 0.2f, 4});
    GameObject& bar = t.scene().CreateObject("Bar");
    bar.transform().SetPosition({0, 1, 0});
    // The body has no collider on its own object. Its whole shape comes from children added after
    // it, so they must join a body that already exists.
    bar.AddComponent<eng::RigidBody>();
    for (float x : {-0.5f, 0.5f}) {
        GameObject& end = t.scene().CreateObject("End", &bar);
        end.transform().SetLocalPosition({x, 0, 0});
        end.AddComponent<eng::SphereCollider>().radius = 0.1f;
    }
    t.Step(120);
    EXPECT_NEAR(bar.transform().position().y, 0.1f, 0.01f) << "both ends rest on the floor";
    // The ends sit at equal distances from the middle and land together, so nothing should push
    // the bar sideways.
    EXPECT_NEAR(bar.transform().position().x, 0.0f, 0.05f);
}

}  // namespace
