#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/physics/PhysicsTestContext.h"

namespace {

using eng::GameObject;
using eng::Vec3;
using physics_test::PhysicsTestContext;
using Log = std::vector<std::string>;

// A zone of two overlapping trigger boxes on one object, straddling the fall line x = 0.
GameObject& TwoBoxZone(PhysicsTestContext& t, const std::string& name, const Vec3& position) {
    GameObject& zone = t.scene().CreateObject(name);
    zone.transform().SetPosition(position);
    PhysicsTestContext::AddBox(zone, {1.0f, 0.6f, 1.0f}, {0.0f, 0.0f, 0.0f}, true);
    PhysicsTestContext::AddBox(zone, {1.0f, 0.6f, 1.0f}, {0.0f, 0.4f, 0.0f}, true);
    return zone;
}

void DropAgain(GameObject& ball, const Vec3& from) {
    ball.transform().SetPosition(from);
    PhysicsTestContext::Body(ball).SetVelocity(eng::kVec3Zero);
}

TEST(TriggerTest, OneEnterAndOneExitPerPassThroughAZoneOfOverlappingShapes) {
    PhysicsTestContext t;
    GameObject& zone = TwoBoxZone(t, "Zone", {0, 0, 0});
    GameObject& ball = t.Ball("Ball", {0, 1.5f, 0});
    t.Listen(zone);
    t.Listen(ball);

    t.Step(90);  // falls through both boxes and out below
    EXPECT_EQ(t.log, (Log{"Ball enter Zone", "Zone enter Ball", "Ball exit Zone", "Zone exit Ball"}));

    t.log.clear();
    DropAgain(ball, {0, 1.5f, 0});
    t.Step(90);
    EXPECT_EQ(t.log, (Log{"Ball enter Zone", "Zone enter Ball", "Ball exit Zone", "Zone exit Ball"}))
        << "a second pass is a second entry";
}

TEST(TriggerTest, CompoundBodyEntersOnceAndLeavesWhenItsLastShapeLeaves) {
    PhysicsTestContext t;
    GameObject& zone = t.Box("Zone", {0, 0, 0}, {2, 1, 2}, eng::kQuatIdentity, true);
    GameObject& body = t.Ball("Body", {0, 1.0f, 0});
    // A second sphere half a unit above, on a child object: part of the same body.
    GameObject& top = t.scene().CreateObject("Top", &body);
    top.transform().SetLocalPosition({0, 0.5f, 0});
    top.AddComponent<eng::SphereCollider>().radius = 0.1f;
    t.Listen(zone);

    ASSERT_TRUE(t.StepUntil([&] { return !t.log.empty(); }, 120));
    EXPECT_EQ(t.log, (Log{"Zone enter Body"}));
    // While the lower sphere is already out, the upper one is still inside.
    ASSERT_TRUE(t.StepUntil([&] { return body.transform().position().y < -0.65f; }, 120));
    EXPECT_EQ(t.log, (Log{"Zone enter Body"}));
    t.Step(60);
    EXPECT_EQ(t.log, (Log{"Zone enter Body", "Zone exit Body"}));
}

TEST(TriggerTest, OnlyDynamicBodiesAreReportedNotTheKinematicOrStaticPartsInAZone) {
    PhysicsTestContext t;
    GameObject& zone = t.Box("Zone", {0, 0, 0}, {2, 1, 2}, eng::kQuatIdentity, true);
    // A kinematic part sweeping through, a static one moved through, one resting inside.
    GameObject& kinematic = t.KinematicBox("Kinematic", {-2, 0, 0.5f}, {0.3f, 0.3f, 0.3f});
    GameObject& moved = t.Box("Moved", {-2, 0, -0.5f}, {0.3f, 0.3f, 0.3f});
    GameObject& resting = t.Box("Resting", {0.5f, 0, 0}, {0.3f, 0.3f, 0.3f});
    GameObject& ball = t.Ball("Ball", {-0.5f, 1.2f, 0});
    for (GameObject* o : {&zone, &kinematic, &moved, &resting, &ball}) t.Listen(*o);
    float x = -2.0f;
    t.EveryStep(kinematic, [&] {
        x += 4.0f * PhysicsTestContext::kStep;
        PhysicsTestContext::Body(kinematic).MovePosition({x, 0, 0.5f});
        moved.transform().SetPosition({x, 0, -0.5f});
    });

    t.Step(60);  // both parts cross the zone; the ball falls through it
    EXPECT_EQ(t.log, (Log{"Ball enter Zone", "Zone enter Ball", "Ball exit Zone", "Zone exit Ball"}));
}

TEST(TriggerTest, EventsOfOneStepGoOutExitsFirstThenInCreationOrder) {
    PhysicsTestContext t;
    // Three balls resting inside a zone on a floor, created in the order A, B, C but
    // placed the other way round.
    t.Box("Floor", {0, -0.1f, 0}, {4, 0.2f, 4});
    GameObject& zone = t.Box("Zone", {0, 0.5f, 0}, {4, 1, 4}, eng::kQuatIdentity, true);
    GameObject& a = t.Ball("A", {1, 0.1f, 0});
    GameObject& b = t.Ball("B", {0, 0.1f, 0});
    GameObject& c = t.Ball("C", {-1, 0.1f, 0});
    t.Listen(zone);
    t.Step();
    EXPECT_EQ(t.log, (Log{"Zone enter A", "Zone enter B", "Zone enter C"}));

    // In one step C leaves and A comes back after leaving: exits first, then entries.
    t.log.clear();
    a.transform().SetPosition({0, 5, 5});
    t.Step();
    c.transform().SetPosition({0, 5, -5});
    a.transform().SetPosition({1, 0.1f, 0});
    t.log.clear();
    t.Step();
    EXPECT_EQ(t.log, (Log{"Zone exit C", "Zone enter A"}));
    (void)b;
}

TEST(TriggerTest, ASleepingBallInsideStaysInsideAndLeavingTheWorldEndsItSilently) {
    PhysicsTestContext t;
    t.Box("Floor", {0, -0.1f, 0}, {2, 0.2f, 2});
    GameObject& zone = t.Box("Zone", {0, 0.5f, 0}, {2, 1, 2}, eng::kQuatIdentity, true);
    GameObject& ball = t.Ball("Ball", {0, 0.1f, 0});
    t.Listen(zone);
    t.Listen(ball);

    ASSERT_TRUE(t.StepUntil([&] { return PhysicsTestContext::Body(ball).IsSleeping(); }, 600));
    t.Step(120);
    EXPECT_EQ(t.log, (Log{"Ball enter Zone", "Zone enter Ball"})) << "asleep in the zone is still in the zone";

    t.log.clear();
    ball.SetActive(false);
    t.Step(5);
    EXPECT_TRUE(t.log.empty()) << "a deactivated ball gets no exit";
    ball.SetActive(true);
    t.Step(2);
    EXPECT_EQ(t.log, (Log{"Ball enter Zone", "Zone enter Ball"})) << "coming back is a new entry";
}

// What a callback does to the scene while the world sends the events of a step.
struct CallbackCase {
    const char* name;
    void (*react)(PhysicsTestContext& context, GameObject& ball, GameObject& zone, GameObject& spare);
    Log expected;  // everything logged over the following second
};

class TriggerCallbackTest : public ::testing::TestWithParam<CallbackCase> {};

TEST_P(TriggerCallbackTest, SceneChangesInsideAnEnterCallbackAreSafe) {
    const CallbackCase& c = GetParam();
    PhysicsTestContext t;
    GameObject& first = t.Box("First", {0, 0, 0}, {1, 0.4f, 1}, eng::kQuatIdentity, true);
    GameObject& second = t.Box("Second", {0, 0, 0}, {1, 0.4f, 1}, eng::kQuatIdentity, true);
    GameObject& ball = t.Ball("Ball", {0, 1, 0});
    GameObject& spare = t.Ball("Spare", {5, 0, 0});
    spare.SetActive(false);
    t.Listen(first);
    t.Listen(second);
    bool reacted = false;
    t.Listen(ball).onEnter = [&](eng::Collider&) {
        if (reacted) return;
        reacted = true;
        c.react(t, ball, first, spare);
    };
    t.Listen(spare);
    t.Step(60);
    EXPECT_EQ(t.log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Reactions, TriggerCallbackTest,
    ::testing::Values(
        // The ball enters both zones in one step: taken out at the first, it hears no more.
        CallbackCase{"DeactivateBall", [](PhysicsTestContext&, GameObject& ball, GameObject&, GameObject&) {
                         ball.SetActive(false);
                     },
                     {"Ball enter First"}},
        // The zone goes at the end of the frame; the other zone still works.
        CallbackCase{"DestroyZone",
                     [](PhysicsTestContext& context, GameObject&, GameObject& zone, GameObject&) {
                         context.scene().Destroy(zone);
                     },
                     {"Ball enter First", "Ball enter Second", "Second enter Ball", "Ball exit Second",
                      "Second exit Ball"}},
        // Moved away inside the callback: the rest of the step's events still arrive, then it leaves.
        CallbackCase{"MoveBallAway",
                     [](PhysicsTestContext&, GameObject& ball, GameObject&, GameObject&) {
                         ball.transform().SetPosition({0, 10, 0});
                         PhysicsTestContext::Body(ball).SetVelocity(eng::kVec3Zero);
                     },
                     {"Ball enter First", "First enter Ball", "Ball enter Second", "Second enter Ball",
                      "Ball exit First", "First exit Ball", "Ball exit Second", "Second exit Ball"}},
        // A pooled ball put into play inside the zone enters it after the callbacks.
        CallbackCase{"ActivateSpareInZone",
                     [](PhysicsTestContext&, GameObject& ball, GameObject&, GameObject& spare) {
                         ball.SetActive(false);
                         spare.transform().SetPosition({0, 0.3f, 0});
                         PhysicsTestContext::Body(spare).SetVelocity({0, 0, 0});
                         spare.SetActive(true);
                     },
                     {"Ball enter First", "Spare enter First", "First enter Spare", "Spare enter Second",
                      "Second enter Spare", "Spare exit First", "First exit Spare", "Spare exit Second",
                      "Second exit Spare"}}),
    [](const ::testing::TestParamInfo<CallbackCase>& param) { return std::string(param.param.name); });

}  // namespace
